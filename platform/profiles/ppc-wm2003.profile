include = common.profile
# A Pocket PC without phone, Windows Mobile 2003 (Windows CE 4.20), 240x320 at
# 96 dpi, no storage card.

[device]
name = Pocket PC, Windows Mobile 2003
platform = PocketPC
os_major = 4
os_minor = 20
os_build = 1081
phone = no
ansi_codepage = 1252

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
