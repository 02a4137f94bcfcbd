# Shared by the shipped device profiles ("include = common.profile" as their
# first line); not a device on its own. What it gives every device:
#   - the clock at boot and the keyboard driver's repeat,
#   - coredll.dll, the shell and three ordinary applications in \Windows,
#   - the usual folders, the language setting and the shell's registrations
#     of the first three application buttons,
#   - the shell as the program started at boot.
# A profile that includes this file overrides any key by giving it again;
# lines of the raw sections ([files], [registry]) add to the ones here.

[clock]
# UTC at boot; the time zone is UTC + bias_minutes as the device counts it.
start = 2008-06-02 08:30:00
tick_start = 0
bias_minutes = 0

[input]
repeat_delay_ms = 500
repeat_rate_ms = 100

[shell]
# Volume steps of the volume buttons.
volume = 5
volume_maximum = 10

[storage]
store_total = 64M
store_free = 40M

[files]
\Windows\coredll.dll = library:coredll
\Windows\shell32.exe = program:shell32
\Windows\calendar.exe = program:calendar
\Windows\poutlook.exe = program:poutlook
\Windows\notes.exe = program:notes
\My Documents = directory
\Program Files = directory
\Temp = directory

[registry]
[HKEY_LOCAL_MACHINE\nls]
"DefaultLCID"=dword:00000409
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys\40C1]
@=sz:"\Windows\calendar.exe"
"Name"=sz:"Calendar"
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys\40C2]
@=sz:"\Windows\poutlook.exe"
"Name"=sz:"Contacts"
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys\40C3]
@=sz:"\Windows\notes.exe"
"Name"=sz:"Notes"

[programs]
startup = \Windows\shell32.exe
