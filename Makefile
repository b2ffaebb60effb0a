# Entry points: `make test` is the whole test command (CI runs it through .ci/run).

FUZZ_SECONDS ?= 600

.PHONY: test demo build bench fuzz clean

# Setup, release build and tests, sanitizer build and tests, short fuzz runs, browser test.
test:
	bash scripts/test-all.sh

demo:
	bash scripts/demo.sh

build:
	bash scripts/setup-debian.sh
	cmake --preset default
	cmake --build --preset default

# Runs the benchmarks when the build has them.
bench: build
	@if ninja -C build/default -t targets all | grep -q "^scrivlet_bench:"; then \
	  cmake --build --preset default --target scrivlet_bench && \
	  "$$(find build/default -type f -name scrivlet_bench -perm -u+x | head -n 1)"; \
	else \
	  echo "no benchmark target scrivlet_bench in this build"; \
	fi

# Longer fuzz runs: FUZZ_SECONDS per target (make fuzz FUZZ_SECONDS=1800).
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/test-all.sh fuzz

clean:
	rm -rf build
