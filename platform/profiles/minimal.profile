# A bare device for the stand-in's own kernel tests: no shell programs.
[device]
name = Minimal test device
keeps_boot_count = no
[screen]
# 16-bit 5-6-5 pixels; the colour scheme is the device's default one.
pixel_format = rgb565
