# make test   set-up from nothing, check the include layers, build the three
#             trees, run every test; each phase timed (scripts/make-test)
# make build  configure (scripts/configure) and build the three trees
# make run    the device peer and the program pointed at it, under Wine
#             (BITS=32 for the 32-bit program)
# make bench  native benchmarks, then the win64 and win32 ones and the login
#             benchmark under Wine (scripts/run-login-bench), one line per
#             comparison
# make fuzz   native libFuzzer targets, FUZZ_SECONDS each

BUILD        := build
FUZZ_SECONDS ?= 60
BITS         ?= 64

.PHONY: setup build test run bench fuzz clean

setup:
	scripts/setup

build:
	scripts/configure native $(BUILD)/native
	scripts/configure win64 $(BUILD)/win64
	scripts/configure win32 $(BUILD)/win32
	cmake --build $(BUILD)/native
	cmake --build $(BUILD)/win64
	cmake --build $(BUILD)/win32

test:
	BUILD=$(BUILD) scripts/make-test

run: setup
	$(MAKE) build
	BITS=$(BITS) scripts/run-program

# The login benchmark runs the 64-bit program from the win64 tree of
# "make build" (configured here when missing) against the bench tree's peer.
# That tree's Wine benchmarks (wine-bench-targets.txt) run before it.
bench: setup
	scripts/configure bench $(BUILD)/bench
	cmake --build $(BUILD)/bench
	test -f $(BUILD)/win64/build.ninja || scripts/configure win64 $(BUILD)/win64
	cmake --build $(BUILD)/win64 --target zorvel64 zv_close_loader zv_login_bench
	cmake --build $(BUILD)/win64 --target $$(cat $(BUILD)/win64/wine-bench-targets.txt)
	test -f $(BUILD)/win32/build.ninja || scripts/configure win32 $(BUILD)/win32
	cmake --build $(BUILD)/win32 --target $$(cat $(BUILD)/win32/wine-bench32-targets.txt)
	status=0; scripts/run-benchmarks $(BUILD)/bench $(BUILD)/win64 $(BUILD)/win32 || status=1; \
	scripts/run-login-bench $(BUILD) || status=1; exit $$status

fuzz: setup
	scripts/configure fuzz $(BUILD)/fuzz
	cmake --build $(BUILD)/fuzz
	scripts/run-fuzzers $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
