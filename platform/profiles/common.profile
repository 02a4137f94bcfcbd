# Shared by the shipped device profiles ("include = common.profile" as their
# first line); not a device on its own. What it gives every device:
#   - the clock at boot and the keyboard driver's repeat,
#   - coredll.dll, the shell, three ordinary applications, the installer and
#     Remove Programs in \Windows,
#   - the usual folders, the language setting and the shell's registrations
#     of the first three application buttons,
#   - the shell as the program started at boot,
#   - the camera and sound drivers, the shell's aliases of the built-in
#     programs and a few shortcuts in the Start menu.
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
\Windows\wceload.exe = program:wceload
\Windows\unload.exe = program:unload
\Windows\AppMgr = directory
\Windows\StartUp = directory
\My Documents = directory
\Program Files = directory
\Temp = directory
\Windows\Start Menu\Programs\Calendar.lnk = text:11#:MSCALENDAR
\Windows\Start Menu\Programs\Contacts.lnk = text:11#:MSCONTACTS
\Windows\Start Menu\Programs\Notes.lnk = text:20#"\Windows\notes.exe"
\Windows\Start Menu\Programs\Word Mobile.lnk = text:7#:MSWORD

[registry]
# The device's list of installed programs, which its installer keeps.
[HKEY_LOCAL_MACHINE\SOFTWARE\Apps]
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

# The shell's aliases: a shortcut whose target is ":NAME" starts the command
# line of the value "1" under Rai\:NAME.
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai\:MSCALENDAR]
"0"=sz:"CalendarWnd"
"1"=sz:"\Windows\calendar.exe"
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai\:MSCONTACTS]
"0"=sz:"ContactsWnd"
"1"=sz:"\Windows\poutlook.exe"
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai\:MSNOTES]
"0"=sz:"NotesWnd"
"1"=sz:"\Windows\notes.exe"
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai\:MSWORD]
"1"=sz:"\Windows\pword.exe -new"

[drivers]
# Stream drivers that CreateFileW opens by name: the camera and the sound device.
names = CIF1:, WAV1:

[programs]
startup = \Windows\shell32.exe

# Radios and connections: the connection manager's library on every device, and
# the dial-up adapter under \Comm (not wireless).
[files]
\Windows\cellcore.dll = library:cellcore
[registry]
[HKEY_LOCAL_MACHINE\Comm\AsyncMac1]
"DisplayName"=sz:"Async Mac NDIS Miniport"

# Sound: the shell's library (whose sound settings calls Windows Mobile 5
# brought) on every device, and key clicks on.
[files]
\Windows\aygshell.dll = library:aygshell
[registry]
[HKEY_CURRENT_USER\ControlPanel\Volume]
"Key"=dword:00000001

# The screen's pixels: 16-bit 5-6-5 on every device.
[screen]
pixel_format = rgb565

# The device's default colour scheme (GetSysColor), #RRGGBB by the colour's
# name without COLOR_: white windows and menus, grey button faces, a blue
# caption and selection.
[colors]
scrollbar = #D6D3CE
background = #3A6EA5
activecaption = #2955C5
inactivecaption = #7A96DF
menu = #FFFFFF
window = #FFFFFF
windowframe = #000000
menutext = #000000
windowtext = #000000
captiontext = #FFFFFF
activeborder = #D6D3CE
inactiveborder = #D6D3CE
appworkspace = #808080
highlight = #316AC5
highlighttext = #FFFFFF
btnface = #D6D3CE
btnshadow = #848284
graytext = #848284
btntext = #000000
inactivecaptiontext = #D8E4F8
btnhighlight = #FFFFFF
3ddkshadow = #000000
3dlight = #E7E7E7
infotext = #000000
infobk = #FFFFE1
static = #FFFFFF
statictext = #000000
gradientactivecaption = #3D7BDB
gradientinactivecaption = #A6BFEF
