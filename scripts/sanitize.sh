#!/usr/bin/env bash
# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own (build-asan): any
# report ends its test with a failure.  Incremental like ./test.
source "$(dirname "$0")/setup.sh"
vandrel_install_packages "${VANDREL_PACKAGES[@]}"
VANDREL_BUILD="${VANDREL_ASAN_BUILD:-$VANDREL_ROOT/build-asan}"
vandrel_build -DVANDREL_SANITIZE=ON -DVANDREL_WERROR=ON
cd "$VANDREL_BUILD"
ctest --output-on-failure -j"$(nproc)"
