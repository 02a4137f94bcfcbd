include = common.profile
# An early Smartphone: Smartphone 2003 (Windows CE 4.21), 176x220 at 96 dpi,
# phone. It refuses SystemParametersInfoW(SPI_GETPLATFORMTYPE) with
# ERROR_ACCESS_DENIED, which is how programs tell it is a Smartphone.

[device]
name = Smartphone 2003
platform = SmartPhone
os_major = 4
os_minor = 21
os_build = 1088
phone = yes
spi_platform_type_denied = yes
ansi_codepage = 1252

[screen]
width = 176
height = 220
dpi = 96

[metrics]
cycaption = 20
cymenu = 20
cxvscroll = 9
cyhscroll = 9
cxicon = 32
cyicon = 32
cxsmicon = 16
cysmicon = 16
cxedge = 2
cyedge = 2
cxborder = 1
cyborder = 1

[clock]
start = 2004-11-08 09:00:00

[files]
\Windows\celltsp.dll = library:celltsp
\Windows\cprog.exe = program:cprog

[programs]
startup = \Windows\shell32.exe, \Windows\cprog.exe

[telephony]
# The radio's two line devices: voice calls and circuit-switched data calls.
line0 = voice Cellular Line
line1 = data Cellular Data Line

[bluetooth]
# No Bluetooth stack: no bthutil.dll, no Widcomm key or console.
stack = none

[radios]
# No wireless LAN and no radio library of that age; GPRS for the Internet.
internet = GPRS Internet

[display]
# An early driver without the power escapes: the display cannot be switched off alone.
power_escapes = no
# No orientations: the driver does not rotate.

[power]
# A phone stays on: only its display goes dark when idle.
idle_suspend_s = 0

[sound]
# Sound on; the phone's loudspeaker is switched through the wave driver. The
# shell has no sound settings calls before Windows Mobile 5.
type = on
speakerphone = yes
[loader]
# Nor has it the UI metrics query, which came with Windows Mobile 5 too.
missing = aygshell.dll!SndGetSound, aygshell.dll!SndSetSound, aygshell.dll!SHGetUIMetrics
