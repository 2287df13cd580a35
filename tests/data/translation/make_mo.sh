#!/bin/sh
# Rebuilds ru.mo from ru.po with GNU gettext's msgfmt (package gettext).
cd "$(dirname "$0")" && msgfmt --no-hash -o ru.mo ru.po
