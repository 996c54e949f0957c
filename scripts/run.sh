#!/usr/bin/env bash
# Installs what the program needs, builds it and starts it.
set -euo pipefail
PROJECT_DIR=$(cd "$(dirname "$0")/.." && pwd)
source "$PROJECT_DIR/scripts/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build_project "$PROJECT_DIR/build"
exec "$PROJECT_DIR/build/src/expendtime" "$@"
