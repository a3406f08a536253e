# The two everyday commands are `make play` and `make test`; the rest serve them.
JOBS ?= $(shell nproc)

.PHONY: play test deps deps-test build-release build-asan bench web serve-web clean

deps:
	@bash tools/deps.sh build

deps-test:
	@bash tools/deps.sh test

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: build-release
	@bash tools/play.sh build/release/goingup

# Tests never need a sound card or a display of their own: SDL's dummy audio, Xvfb for windows.
test: build-asan
	@JOBS=$(JOBS) SDL_AUDIODRIVER=dummy ctest --preset asan -j $(JOBS)

bench: deps-test build-release
	@./build/release/bench/goingup_bench

# The game in a browser: static files in $(WEB_BUILD)/site, served on 127.0.0.1 (docs/web.md).
WEB_BUILD ?= build/web
WEB_PORT ?= 8080

web:
	@bash tools/deps.sh web
	@JOBS=$(JOBS) bash tools/web/build.sh $(WEB_BUILD)

serve-web: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site --port $(WEB_PORT)

clean:
	rm -rf build
