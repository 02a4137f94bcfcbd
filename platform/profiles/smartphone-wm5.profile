include = common.profile
# A Smartphone with Windows Mobile 5.0 (Windows CE 5.1), 176x220 at 96 dpi:
# the tray at the top, the soft-key bar at the bottom, the phone application.

[device]
name = Smartphone, Windows Mobile 5.0
platform = SmartPhone
os_major = 5
os_minor = 1
os_build = 1700
phone = yes
ansi_codepage = 1252

[screen]
width = 176
height = 220
dpi = 96

[metrics]
# The tray and the soft-key bar.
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

[storage]
card = Storage Card, total=512M, free=400M

[files]
\Windows\celltsp.dll = library:celltsp
\Windows\cprog.exe = program:cprog
\Windows\bthutil.dll = library:bthutil

[programs]
startup = \Windows\shell32.exe, \Windows\cprog.exe

[telephony]
# The radio's two line devices: voice calls and circuit-switched data calls.
line0 = voice Cellular Line
line1 = data Cellular Data Line

[bluetooth]
# The platform's own Bluetooth stack (bthutil.dll); the radio is off at boot.
stack = microsoft
mode = off

[radios]
# No wireless LAN; two phone records; GPRS for the Internet.
radio0 = phone on Phone
radio1 = phone on Phone Data
internet = GPRS Internet
[files]
\Windows\ossvcs.dll = library:ossvcs

[display]
# The driver switches the display through its power escapes.
power_escapes = yes
# No orientations: the driver does not rotate.

[power]
# A phone stays on: only its display goes dark when idle.
idle_suspend_s = 0

[sound]
# Sound on for every event; a loudspeaker that calls can be switched to.
type = on
speakerphone = yes
