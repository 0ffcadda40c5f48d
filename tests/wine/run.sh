#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cross-built registry test under Wine: a private Wine prefix in a
# temporary folder, the test's values written into its registry with Wine's
# own reg tool, then the test. Needs no display.
#
#   tests/wine/run.sh path/to/registry_win_test.exe
set -euo pipefail
exe=$(realpath "$1")

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-wine.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="${HOME:-$work}"
cleanup() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Wine runs a reg.exe of the current folder in place of its own: stay in an
# empty one.
cd "$work"

wineboot --init >/dev/null 2>&1

reg_add() { wine reg add "$@" /f >/dev/null; }
shared='HKLM\SOFTWARE\Microsoft\Shared Tools'
reg_add "$shared\MSINFO" /v PATH /t REG_SZ \
    /d 'C:\Program Files\Common Files\Microsoft Shared\MSInfo\msinfo32.exe'
reg_add "$shared Location" /v MSINFO /t REG_SZ \
    /d 'C:\Program Files\Common Files\Microsoft Shared\MSInfo\'

test='HKLM\SOFTWARE\Scribalon Test'
reg_add "$test" /v Text /t REG_SZ /d 'C:\Tools\tool.exe'
reg_add "$test" /v Empty /t REG_SZ /d ''
reg_add "$test" /v Long1023 /t REG_SZ /d "$(printf 'a%.0s' $(seq 1023))"
reg_add "$test" /v Long1024 /t REG_SZ /d "$(printf 'a%.0s' $(seq 1024))"
reg_add "$test" /v Small /t REG_DWORD /d 0x00ABCDEF
reg_add "$test" /v Big /t REG_DWORD /d 0x12345678
reg_add "$test" /v Signed /t REG_DWORD /d 0x80000001
reg_add "$test" /v Zero /t REG_DWORD /d 0
reg_add "$test" /v Expand /t REG_EXPAND_SZ /d '%SystemRoot%'
reg_add "$test" /v Binary /t REG_BINARY /d 0102
reg_add "$test" /v NoBytesBinary /t REG_BINARY
reg_add "$test\Below" /v Text /t REG_SZ /d below
# reg add always stores a text with its NUL; a text value of no bytes at all
# comes in through a registry file.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Scribalon Test]\r\n"NoBytesText"=hex(1):\r\n' >values.reg
wine reg import values.reg >/dev/null

wine "$exe"
