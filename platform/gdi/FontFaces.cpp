// The font files, found at fixed Debian paths and loaded once per host
// process: fonts-wine's Tahoma and fonts-dejavu-core's DejaVu Sans.
#include <cstdio>
#include <mutex>

#include "gdi/FreeTypeFaces.h"

#include FT_TRUETYPE_TABLES_H

namespace sim::gdi {

namespace {

// Opens font files through FreeType on first use and reads their metrics in font units. A FaceId
// is the index into the file table and into the arrays of the shared state, which one mutex guards
// while a face is being loaded. The other functions reach a face through FaceHandle, so they also
// trigger loading, and they treat null as a missing file.
struct FaceFile {
    const char* path;
    const char* package;
};

// The order must match the enumerators of FaceId, because its value is used directly as the index.
const FaceFile kFiles[] = {
    {"/usr/share/wine/fonts/tahoma.ttf", "fonts-wine"},
    {"/usr/share/wine/fonts/tahomabd.ttf", "fonts-wine"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
};
constexpr int kFaces = sizeof kFiles / sizeof kFiles[0];

struct Faces {
    FT_Library library = nullptr;
    FT_Face faces[kFaces] = {};
    // Tells a face that failed to load from one not yet asked for; both have a null handle.
    bool tried[kFaces] = {};
    std::mutex lock;
};

// Never freed: the faces serve every device until the host process ends.
Faces& Loaded() {
    // A local static is initialised once even if several threads arrive together, and since it is
    // a pointer no destructor runs at exit.
    static Faces* faces = new Faces;
    return *faces;
}

}  // namespace

FT_Face FaceHandle(FaceId id) {
    Faces& loaded = Loaded();
    std::lock_guard<std::mutex> guard(loaded.lock);
    int index = static_cast<int>(id);
    if (!loaded.tried[index]) {
        // Set before the attempt, so a failure is remembered too: the file is not tried again and
        // the message appears once per face.
        loaded.tried[index] = true;
        // The library is started with the first face requested. If that fails it stays null, and a
        // request for another face tries again.
        if (loaded.library == nullptr && FT_Init_FreeType(&loaded.library) != 0) loaded.library = nullptr;
        if (loaded.library == nullptr || FT_New_Face(loaded.library, kFiles[index].path, 0, &loaded.faces[index]) != 0) {
            loaded.faces[index] = nullptr;
            std::fprintf(stderr, "sim: the font file %s is missing or unreadable (Debian package %s; tools/setup.sh installs it)\n",
                         kFiles[index].path, kFiles[index].package);
        }
    }
    return loaded.faces[index];
}

bool FaceAvailable(FaceId face, std::string* reason) {
    if (FaceHandle(face) != nullptr) return true;
    const FaceFile& file = kFiles[static_cast<int>(face)];
    // The reason is optional and is written only on failure.
    if (reason) *reason = std::string("font file ") + file.path + " missing (install " + file.package + ")";
    return false;
}

std::string FacePath(FaceId face) { return kFiles[static_cast<int>(face)].path; }

FaceMetrics MetricsOf(FaceId id) {
    FaceMetrics metrics;
    FT_Face face = FaceHandle(id);
    // Without a face the defaults go back: 2048 units per em, which keeps later divisions off
    // zero, and zero for the rest.
    if (face == nullptr) return metrics;
    metrics.unitsPerEm = face->units_per_EM;
    metrics.maxAdvance = face->max_advance_width;
    metrics.underlinePosition = face->underline_position;
    metrics.underlineThickness = face->underline_thickness;
    // The device measures lines by the Windows ascent and descent of the OS/2 table.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr) {
        metrics.winAscent = os2->usWinAscent;
        metrics.winDescent = os2->usWinDescent;
        metrics.averageWidth = os2->xAvgCharWidth;
    } else {
        // A font without an OS/2 table falls back on FreeType's own values. The descender is
        // negative below the baseline there, so it is negated to match winDescent.
        metrics.winAscent = face->ascender;
        metrics.winDescent = -face->descender;
        metrics.averageWidth = face->max_advance_width / 2;
    }
    return metrics;
}

}  // namespace sim::gdi
