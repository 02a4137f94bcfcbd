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

[programs]
startup = \Windows\shell32.exe, \Windows\cprog.exe

[telephony]
# The radio's two line devices: voice calls and circuit-switched data calls.
line0 = voice Cellular Line
line1 = data Cellular Data Line
