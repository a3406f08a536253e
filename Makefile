# The two everyday commands are `make play` and `make test`; the rest serve them.
JOBS ?= $(shell nproc)

.PHONY: play test deps deps-test build-release build-asan bench fuzz web serve-web clean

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

# The long runs: every fuzz target for FUZZ_SECONDS (default 60) each, the monkey with 50,000
# events per scene and 1,000 kills timed against saves (docs/hardening.md).
FUZZ_SECONDS ?= 60
fuzz: build-asan
	@bash tools/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz --target fuzz_all -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(or $(FUZZ_JOBS),4) bash tools/fuzz.sh
	@GOINGUP_MONKEY_EVENTS=50000 GOINGUP_KILL_CYCLES=1000 SDL_AUDIODRIVER=dummy \
	  ctest --preset asan -j $(JOBS) --timeout 3600 -R 'Monkey|SavePoint.AKillAtAnyMoment'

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
