# The browser build: the game as build-web/web/{index.html,stickguard.js,stickguard.wasm,stickguard.data}.
# Included from the top CMakeLists.txt when configured with emcmake (scripts/web.sh does it).

# The browser's page parts of the engine (the frame loop, the page's visibility and closing) and the
# platform's browser store are compiled only here: they are written against emscripten's headers.
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/engine/backend/web/*.cpp")
file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/platform/web/*.cpp")
add_library(engine_web STATIC ${WEB_ENGINE_SOURCES} ${WEB_PLATFORM_SOURCES})
target_link_libraries(engine_web PUBLIC engine platform)

set(web_dir "${CMAKE_CURRENT_BINARY_DIR}/web")
set(web_shell "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html")
set(web_store_js "${CMAKE_CURRENT_SOURCE_DIR}/web/browser_store.js")
set(web_page_js "${CMAKE_CURRENT_SOURCE_DIR}/web/page.js")
set(font_dir "/usr/share/fonts/truetype/dejavu")

add_executable(stickguard_web app/web.cpp)
target_link_libraries(stickguard_web PRIVATE game engine_sdl engine_web)
set_target_properties(stickguard_web PROPERTIES
    OUTPUT_NAME stickguard
    SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${web_dir}")
# The content folder and the two DejaVu fonts travel in one packed data file, placed where the game
# and the painter look for them on the desktop.
target_link_options(stickguard_web PRIVATE
    "SHELL:--shell-file ${web_shell}"
    "SHELL:--pre-js ${web_store_js}"
    "SHELL:--pre-js ${web_page_js}"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    # SDL's audio calls these from its own JavaScript; emscripten's SDL port would ask for them.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library_funcs.json"
    "-sEXPORTED_FUNCTIONS=['_main']")
set_property(TARGET stickguard_web APPEND PROPERTY LINK_DEPENDS "${web_shell};${web_store_js};${web_page_js}")
# The page is index.html; the server beside it serves the folder.
add_custom_command(TARGET stickguard_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rename "${web_dir}/stickguard.html" "${web_dir}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.json"
        "${web_dir}/manifest.json")
# No threads in the page: the music loop is made on a later frame instead of on a worker.
target_compile_definitions(engine_sdl PRIVATE STICKGUARD_NO_THREADS=1)

# bench_tick in WebAssembly, run through Node.js with the real file system (the content folder from the
# disk): `bash scripts/web.sh bench` builds Google Benchmark from Debian's source for it.
find_package(benchmark QUIET)
if(benchmark_FOUND)
    add_executable(bench_tick_node bench/bench_tick.cpp tests/support/AllocationCounter.cpp)
    target_include_directories(bench_tick_node PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(bench_tick_node PRIVATE game benchmark::benchmark)
    set_target_properties(bench_tick_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bench")
    target_link_options(bench_tick_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
        -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=64MB)
endif()
