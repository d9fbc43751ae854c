# The browser build of the game: ragfight.js and ragfight.wasm, the content packed into ragfight.data
# (preloaded at /data), and the page index.html. RAGFIGHT_WEB_DATA is the content folder the desktop build
# made (the art and sound generators are desktop programs that run at build time).
if(NOT RAGFIGHT_WEB_DATA OR NOT EXISTS ${RAGFIGHT_WEB_DATA}/settings.json)
    message(FATAL_ERROR "RAGFIGHT_WEB_DATA must name the desktop build's data folder (build/data)")
endif()
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/(main|Presentation|GameServices|Paths)\\.cpp$")
add_executable(ragfight ${APP_SOURCES})
ragfight_layer_includes(ragfight app PRIVATE)
target_link_libraries(ragfight PRIVATE rf_game CLI11::CLI11)
set_target_properties(ragfight PROPERTIES SUFFIX ".js")
set(hooks _main _rf_hook_state _rf_hook_frame_times _malloc _free)
list(JOIN hooks "," hooks)
target_link_options(ragfight PRIVATE
    -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=[${hooks}] -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,FS]
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # What SDL's audio calls in the page (emscripten's own SDL port adds these itself).
    # (from a file: the names begin with a $, which the build's shell would expand)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/app/web/page-functions.json
    --preload-file ${RAGFIGHT_WEB_DATA}@/data)
set_property(TARGET ragfight APPEND PROPERTY LINK_DEPENDS ${RAGFIGHT_WEB_DATA}/settings.json)
configure_file(${CMAKE_SOURCE_DIR}/src/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
