include = common.profile
# A high-resolution Pocket PC Phone Edition: Windows Mobile 5.0 (Windows CE
# 5.1), 480x640 at 192 dpi, so every bar and icon is twice its 96-dpi size.

[device]
name = Pocket PC Phone Edition VGA, Windows Mobile 5.0
platform = PocketPC
os_major = 5
os_minor = 1
os_build = 1700
phone = yes
ansi_codepage = 1252

[screen]
width = 480
height = 640
dpi = 192

[metrics]
cycaption = 52
cymenu = 52
cxvscroll = 26
cyhscroll = 26
cxicon = 64
cyicon = 64
cxsmicon = 32
cysmicon = 32
cxedge = 4
cyedge = 4
cxborder = 2
cyborder = 2

[storage]
card = Storage Card, total=2G, free=1536M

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
# A wireless LAN adapter of its own name (found only in the registry), on at
# boot; two phone records; GPRS for the Internet.
adapters = BCMSDDHD1:D0
radio0 = phone on Phone
radio1 = phone on Phone Data
internet = GPRS Internet
[files]
\Windows\ossvcs.dll = library:ossvcs
[registry]
[HKEY_LOCAL_MACHINE\Comm\BCMSDDHD1]
"DisplayName"=sz:"Broadcom SDIO Wireless LAN Adapter"
"Wireless"=dword:00000001

[display]
# The driver switches the display through its power escapes.
power_escapes = yes
# Portrait and both landscapes (right- and left-handed); never upside down.
orientations = 0, 90, 270

[power]
# On battery the device suspends itself after three minutes without input.
idle_suspend_s = 180

[sound]
# Sound on for every event; a loudspeaker that calls can be switched to.
type = on
speakerphone = yes
