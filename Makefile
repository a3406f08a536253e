# The two everyday commands are `make play` and `make test`; the rest serve them.
JOBS ?= $(shell nproc)

.PHONY: play test deps deps-test build-game build-release build-asan bench fuzz web serve-web \
  install deb clean

deps:
	@bash tools/deps.sh build

deps-test:
	@bash tools/deps.sh test

# The game alone (and its font), so the first play starts as soon as the game is built.
build-game: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target goingup goingup-headless

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: build-game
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

# Every performance figure in one table beside the floor program (bench/report.py); it opens
# windows, so it runs under Xvfb with a screen larger than the canvas.
bench: deps-test build-release
	@xvfb-run -a -s "-screen 0 1400x1400x24" python3 bench/report.py build/release

# The game in a browser: static files in $(WEB_BUILD)/site, served on 127.0.0.1 (docs/web.md).
WEB_BUILD ?= build/web
WEB_PORT ?= 8080

web:
	@bash tools/deps.sh web
	@JOBS=$(JOBS) bash tools/web/build.sh $(WEB_BUILD)

serve-web: web
	@node tools/web/serve.mjs $(WEB_BUILD)/site --port $(WEB_PORT)

# Installed like any Linux game (GNUInstallDirs): bin/goingup, share/goingup/, the menu entry,
# icons and metainfo. DESTDIR works as usual for staging.
PREFIX ?= /usr/local
INSTALL_TARGETS = --target goingup goingup_font goingup_icons

install: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) $(INSTALL_TARGETS)
	@cmake --install build/release --prefix $(PREFIX)

# A Debian package of the same files in build/release, its Depends from dpkg-shlibdeps.
deb:
	@bash tools/deps.sh deb
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) $(INSTALL_TARGETS)
	@cd build/release && cpack -G DEB
	@ls build/release/goingup_*.deb

clean:
	rm -rf build
