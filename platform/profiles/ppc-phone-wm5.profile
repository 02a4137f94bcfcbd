include = common.profile
# The default device: a Pocket PC Phone Edition with Windows Mobile 5.0
# (Windows CE 5.1), 240x320 at 96 dpi, the phone application, the platform's
# own Bluetooth stack (no Widcomm stack: no Widcomm registry key, no Bluetooth
# console) and one storage card.

[device]
name = Pocket PC Phone Edition, Windows Mobile 5.0
platform = PocketPC
os_major = 5
os_minor = 1
os_build = 1700
phone = yes
ansi_codepage = 1252

[screen]
width = 240
height = 320
dpi = 96

[metrics]
# Task bar and menu bar are 26 pixels each.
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

[storage]
card = Storage Card, total=1G, free=768M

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
# A Texas Instruments wireless LAN adapter, off at boot; the phone's radio
# in the radio library's list as two phone records (voice and data), both on;
# the connection manager dials the GPRS entry for the Internet.
adapters = TIACXWLN1:D4
radio0 = phone on Phone
radio1 = phone on Phone Data
internet = GPRS Internet
[files]
\Windows\ossvcs.dll = library:ossvcs
[registry]
[HKEY_LOCAL_MACHINE\Comm\TIACXWLN1]
"DisplayName"=sz:"TI ACX111 Wireless LAN Adapter"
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
