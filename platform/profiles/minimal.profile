# A bare device for the stand-in's own kernel tests: no shell programs.
[device]
name = Minimal test device
