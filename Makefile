# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_WEB  ?= build-web
WEB_PORT   ?= 8080
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: deps build run test asan-tree test-asan bench format clean web serve-web test-web bench-web

deps:
	@./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-game.sh $(BUILD)/ragfight $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# One sanitizer tree serves the tests and the fuzz programs (scripts/fuzz.sh): clang, ASan and UBSan,
# so CI compiles the sources twice, not three times. A tree left configured otherwise is made anew.
asan-tree: deps
	@grep -qs 'RAGFIGHT_FUZZ:BOOL=ON' $(BUILD_ASAN)/CMakeCache.txt || rm -rf $(BUILD_ASAN)
	@[ -f $(BUILD_ASAN)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) \
		-DCMAKE_BUILD_TYPE=Debug -DRAGFIGHT_FUZZ=ON

# intercept_tls_get_addr=0: clang 14's runtime sometimes takes a malloc'd dynamic TLS block (a shared library's) for a
# glibc 2.19 one and reads a length from before it, so the leak check crashes at exit after a passing test.
# Leaks are still found: glibc's dynamic TLS is ordinary heap, reached from each thread's static TLS.
test-asan: asan-tree
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	./$(BUILD)/bench/bench_physics
	./$(BUILD)/bench/bench_render
	./$(BUILD)/bench/bench_crowd
	./$(BUILD)/bench/bench_match
	./$(BUILD)/bench/bench_weapons

# The browser build (WebAssembly): its own dependencies and libraries, built once into a cache outside
# the checkout; the content comes from the desktop build.
web: build
	./scripts/build-web.sh $(BUILD) $(BUILD_WEB)

serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/index.html"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD_WEB)

# Headless Chromium with touch events only, against the browser build served on loopback.
test-web: web
	NODE_PATH=$$(./scripts/install-web-deps.sh | tail -1)/node/node_modules node tests/web/test-web.mjs $(BUILD_WEB) $(BUILD)

# The browser build beside the desktop build: download size, start-up, frame time of an autoplay fight.
bench-web: web
	NODE_PATH=$$(./scripts/install-web-deps.sh | tail -1)/node/node_modules node bench/web-bench.mjs $(BUILD_WEB) $(BUILD)

format:
	find src tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_WEB)
