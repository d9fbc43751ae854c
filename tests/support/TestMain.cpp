#include <gtest/gtest.h>

#include "engine/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rf::log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
