// The device's locales. The names are the platform's own for each language:
// German abbreviates March "Mrz", French and Russian write month and day
// names in lower case, and Russian puts the month in the genitive after a
// day number.
#include "device/Locales.h"

#include "device/RegistryValues.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

// This id is both the first row of the table and the fallback in DeviceLcid, so a profile without
// an lcid still resolves to a row. Changing it in one role changes it in the other.
constexpr LCID kEnglishUs = 1033;

// Rows fill Locale by position, so a field added to or moved in the struct has to move in each row
// as well. The two long month lists differ only in the Russian row ("Июнь" and "июня"). Text in
// single quotes inside a picture is literal: dd' de 'MMMM gives "02 de junio". An empty AM or PM
// text, as in the German row, reaches a GetLocaleInfoW caller as a lone terminator with the count
// 1.
const Locale kLocales[] = {
    {kEnglishUs, L"M/d/yyyy", L"dddd, MMMM dd, yyyy", L"h:mm:ss tt", L"AM", L"PM",
     {L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August", L"September", L"October",
      L"November", L"December"},
     {L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August", L"September", L"October",
      L"November", L"December"},
     {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"},
     {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"},
     {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"}},
    {1031, L"dd.MM.yyyy", L"dddd, d. MMMM yyyy", L"HH:mm:ss", L"", L"",
     {L"Januar", L"Februar", L"März", L"April", L"Mai", L"Juni", L"Juli", L"August", L"September", L"Oktober",
      L"November", L"Dezember"},
     {L"Januar", L"Februar", L"März", L"April", L"Mai", L"Juni", L"Juli", L"August", L"September", L"Oktober",
      L"November", L"Dezember"},
     {L"Jan", L"Feb", L"Mrz", L"Apr", L"Mai", L"Jun", L"Jul", L"Aug", L"Sep", L"Okt", L"Nov", L"Dez"},
     {L"Sonntag", L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag"},
     {L"So", L"Mo", L"Di", L"Mi", L"Do", L"Fr", L"Sa"}},
    {1036, L"dd/MM/yyyy", L"dddd d MMMM yyyy", L"HH:mm:ss", L"", L"",
     {L"janvier", L"février", L"mars", L"avril", L"mai", L"juin", L"juillet", L"août", L"septembre", L"octobre",
      L"novembre", L"décembre"},
     {L"janvier", L"février", L"mars", L"avril", L"mai", L"juin", L"juillet", L"août", L"septembre", L"octobre",
      L"novembre", L"décembre"},
     {L"janv.", L"févr.", L"mars", L"avr.", L"mai", L"juin", L"juil.", L"août", L"sept.", L"oct.", L"nov.",
      L"déc."},
     {L"dimanche", L"lundi", L"mardi", L"mercredi", L"jeudi", L"vendredi", L"samedi"},
     {L"dim.", L"lun.", L"mar.", L"mer.", L"jeu.", L"ven.", L"sam."}},
    {3082, L"dd/MM/yyyy", L"dddd, dd' de 'MMMM' de 'yyyy", L"H:mm:ss", L"a.m.", L"p.m.",
     {L"enero", L"febrero", L"marzo", L"abril", L"mayo", L"junio", L"julio", L"agosto", L"septiembre", L"octubre",
      L"noviembre", L"diciembre"},
     {L"enero", L"febrero", L"marzo", L"abril", L"mayo", L"junio", L"julio", L"agosto", L"septiembre", L"octubre",
      L"noviembre", L"diciembre"},
     {L"ene", L"feb", L"mar", L"abr", L"may", L"jun", L"jul", L"ago", L"sep", L"oct", L"nov", L"dic"},
     {L"domingo", L"lunes", L"martes", L"miércoles", L"jueves", L"viernes", L"sábado"},
     {L"dom", L"lun", L"mar", L"mié", L"jue", L"vie", L"sáb"}},
    {1049, L"dd.MM.yyyy", L"d MMMM yyyy 'г.'", L"H:mm:ss", L"", L"",
     {L"Январь", L"Февраль", L"Март", L"Апрель", L"Май", L"Июнь", L"Июль", L"Август", L"Сентябрь", L"Октябрь",
      L"Ноябрь", L"Декабрь"},
     {L"января", L"февраля", L"марта", L"апреля", L"мая", L"июня", L"июля", L"августа", L"сентября", L"октября",
      L"ноября", L"декабря"},
     {L"янв", L"фев", L"мар", L"апр", L"май", L"июн", L"июл", L"авг", L"сен", L"окт", L"ноя", L"дек"},
     {L"воскресенье", L"понедельник", L"вторник", L"среда", L"четверг", L"пятница", L"суббота"},
     {L"Вс", L"Пн", L"Вт", L"Ср", L"Чт", L"Пт", L"Сб"}},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const Locale* FindLocale(LCID lcid) {
    for (const Locale& locale : kLocales)
        if (locale.lcid == lcid) return &locale;
    // Callers have to test for null; GetLocaleInfoW turns it into ERROR_INVALID_PARAMETER.
    return nullptr;
}

// The profile is asked again at each call, so a changed setting counts at once. The number is not
// compared with the table here.
LCID DeviceLcid(const Device& device) {
    return static_cast<LCID>(device.profile.Int("locale", "lcid", kEnglishUs));
}

// The placeholder ids have no row of their own, so they are replaced before the lookup: with lcid
// 1031 in the profile, LOCALE_USER_DEFAULT finds the German row.
const Locale* ResolveLocale(const Device& device, LCID lcid) {
    if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == LOCALE_NEUTRAL)
        lcid = DeviceLcid(device);
    // Null is possible for the device's own id too, when the profile names one without a row.
    return FindLocale(lcid);
}

// A bare device without the key (minimal.profile) is left without it.
void LocaleBoot(Device& device) {
    DWORD held = 0;
    // A value that already agrees is not written again. With 1033 held and 1031 in the profile,
    // the write below takes place.
    if (!ReadMachineDword(device, {L"nls"}, L"DefaultLCID", &held) || held == DeviceLcid(device)) return;
    SetMachineDword(device, {L"nls"}, L"DefaultLCID", DeviceLcid(device));
}

}  // namespace sim::device
