# The two commands of the README. Both set up a fresh Debian machine first.
.PHONY: setup run test bench bench-startup

setup:
	tools/setup.sh

run: setup
	tools/run-client.sh

test: setup
	tools/test-all.sh

bench: setup
	tools/build.sh bench
	tools/run-benchmarks.sh

bench-startup: setup
	tools/startup-bench.sh
