# The two commands a new machine needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
RUN_ARGS   ?=
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench asan fuzz check clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the host and what it reads (the fonts of the asset overlay), not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tallmoor
	$(BUILD)/app/tallmoor $(RUN_ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# From the build folder: the benchmarks that read the game's assets find them from there.
bench: build
	@cd $(BUILD) && for b in bench/bench_*; do echo "== $$b"; ./$$b; done

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLMOOR_SANITIZE=ON -DTALLMOOR_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer harnesses (clang), each run for FUZZ_SECONDS; `scripts/fuzz --seeds` only replays the seeds.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUILD_JOBS=$(JOBS) scripts/fuzz

# The source checks CI runs besides the builds: the layer rule and the generated form templates.
check:
	@scripts/check-layers
	@scripts/check-coroutines
	@python3 scripts/gen_uiform_templates.py --check

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
