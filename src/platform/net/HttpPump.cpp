/*
 * Each Update polls the set client, or Http() when none is set.
 */
#include "platform/net/HttpPump.h"

#include "platform/net/HttpClient.h"

namespace rf {

void HttpPump::Update() {
    (client ? *client : Http()).Poll();
}

}  // namespace rf
