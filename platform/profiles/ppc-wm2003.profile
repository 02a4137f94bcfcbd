include = common.profile
# A Pocket PC without phone, Windows Mobile 2003 (Windows CE 4.20), 240x320 at
# 96 dpi, no storage card, the Widcomm Bluetooth stack.

[device]
name = Pocket PC, Windows Mobile 2003
platform = PocketPC
os_major = 4
os_minor = 20
os_build = 1081
phone = no
ansi_codepage = 1252
# Its networking keeps no boot count (no BootCount under HKEY_LOCAL_MACHINE\Comm).
keeps_boot_count = no

[screen]
width = 240
height = 320
dpi = 96

[metrics]
cycaption = 26
cymenu = 26
cxvscroll = 13
cyhscroll = 13
cxicon = 32
cyicon = 32
cxsmicon = 16
cysmicon = 16
cxedge = 2
cyedge = 2
cxborder = 1
cyborder = 1

[clock]
start = 2005-03-14 17:05:00

[files]
\Windows\btconsole.exe = program:btconsole

[programs]
# The shell, then the Widcomm stack's console.
startup = \Windows\shell32.exe, \Windows\btconsole.exe

[bluetooth]
# The Widcomm stack: its console program and its StackMode registry value; the
# radio is off at boot.
stack = widcomm
mode = off

[radios]
# No wireless LAN, no phone and no radio library; the connection manager has
# no way to the Internet of its own, so a request waits.

[display]
# The driver switches the display through its power escapes.
power_escapes = yes
# No orientations: the driver does not rotate.

[power]
# On battery the device suspends itself after three minutes without input.
idle_suspend_s = 180

[sound]
# Sound on; no phone, so no speakerphone. The shell has no sound settings
# calls before Windows Mobile 5.
type = on
speakerphone = no
[loader]
# Nor has it the UI metrics query, which came with Windows Mobile 5 too.
missing = aygshell.dll!SndGetSound, aygshell.dll!SndSetSound, aygshell.dll!SHGetUIMetrics
