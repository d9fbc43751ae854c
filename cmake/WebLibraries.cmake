# The libraries of the browser build: built for WebAssembly from Debian's sources by
# scripts/build-web-libs.sh into RAGFIGHT_WEB_PREFIX. This gives them the target names the desktop build
# gets from find_package, so the rest of the build reads the same. What the browser provides itself (web
# requests, storage, threads, OpenGL) becomes an empty target.
if(NOT RAGFIGHT_WEB_PREFIX OR NOT EXISTS ${RAGFIGHT_WEB_PREFIX}/lib/libSDL2.a)
    message(FATAL_ERROR "RAGFIGHT_WEB_PREFIX must name the folder built by scripts/build-web-libs.sh")
endif()
set(web ${RAGFIGHT_WEB_PREFIX})

function(ragfight_web_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(lib ${ARGN})
        list(APPEND libs ${web}/lib/${lib})
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

ragfight_web_library(nlohmann_json::nlohmann_json)
ragfight_web_library(CLI11::CLI11)
# Debian's spdlog is configured for an external fmt; both are used as headers only.
ragfight_web_library(spdlog::spdlog)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;FMT_HEADER_ONLY")
ragfight_web_library(PkgConfig::SDL2 libSDL2_ttf.a libfreetype.a libSDL2_image.a libSDL2_mixer.a libSDL2.a)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web}/include/SDL2")
ragfight_web_library(PkgConfig::LIBZIP libzip.a libz.a)
ragfight_web_library(bullet_sys libBulletDynamics.a libBulletCollision.a libLinearMath.a)
set_target_properties(bullet_sys PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web}/include/bullet")
foreach(none SQLite::SQLite3 CURL::libcurl OpenSSL::Crypto OpenGL::EGL OpenGL::GL Threads::Threads)
    ragfight_web_library(${none})
endforeach()
# Every library header as a system header, and nothing from the build machine's /usr/include.
# The coroutines come from std::experimental underneath (web-include/coroutine); the compiler says so once
# per file otherwise.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include ${web}/include)

# Platform sources: a file under a web/ folder replaces the desktop file of the same name one folder up;
# the SQLite store gives way to the browser's.
function(ragfight_web_sources var)
    set(sources ${${var}})
    foreach(f ${sources})
        if(f MATCHES "^${RAGFIGHT_SRC_RE}/platform/[^/]+/web/")
            get_filename_component(dir ${f} DIRECTORY)
            get_filename_component(name ${f} NAME)
            get_filename_component(parent ${dir} DIRECTORY)
            list(REMOVE_ITEM sources ${parent}/${name})
        endif()
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/prefs/(SqlitePreferenceStore|PrefsDatabase)\\.cpp$")
    set(${var} ${sources} PARENT_SCOPE)
endfunction()
