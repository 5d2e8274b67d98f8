# Shared by the set-up scripts: the packages of the native build and its configure step.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  zlib1g-dev libexpat1-dev
  locales clang libclang-rt-14-dev libespeak-ng-dev libsoxr-dev libebur128-dev libflite1 pocketsphinx pocketsphinx-en-us
  libsdl2-dev)

# configure DIR [cmake options...]: configures a build folder with these settings (what is
# built already stays built).
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# What the release and the package test need beyond the build: dpkg-shlibdeps (the
# package's dependencies) and file, which CPack uses to find the programs to inspect.
# bash-completion runs the completion the package installs.
RELEASE_PACKAGES=(dpkg-dev file bash-completion)

# release_epoch: the time the release's files carry, in seconds since 1970:
# SOURCE_DATE_EPOCH when it is set, else the time of the commit being built, else 0.
# windows/CMakeLists.txt takes the plug-ins' time stamps the same way.
release_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$(dirname "${BASH_SOURCE[0]}")/.." log -1 --format=%ct 2>/dev/null || echo 0
  fi
}

# The live test of `fly` (scripts/fgfs-live-test.sh) only: FlightGear itself, run under
# Xvfb in a D-Bus session, and the test's checks in Python. Never a dependency of the
# package.
FGFS_TEST_PACKAGES=(flightgear xvfb xauth dbus python3)
