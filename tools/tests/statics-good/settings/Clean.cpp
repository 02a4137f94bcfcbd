// Everything here is allowed: constants, functions, process-local records.
#include "MorvikPlatform.h"

struct EditorState {
    int selected;
    HWND dialog;
};
PROCESS_LOCAL(EditorState, g_editor);

static const int kRows = 8;
static constexpr int kColumns = 2;
// The words "static int" here are text inside a literal, not a declaration.
const WCHAR kTitle[] = L"static int notAVariable;";
// The second const fixes the pointers themselves; without it the array's elements could be set.
static const WCHAR* const kLabels[] = {L"One", L"Two"};
static const struct Margin { int left, right; } kMargin = {2, 3};
// Only declares the name; no storage is made here.
extern int g_definedInTheStandIn;
enum Mode { Browse, Edit };
struct Forward;
class Declared;
typedef int (*Callback)(int);
/* static int commented; */
// static int alsoCommented;

static int Helper(int value) { return value * kRows; }
// Starts like a static variable, but the parameter list makes it a function.
static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {
const char* const kFormats[] = {"%d", "%s"};
int Local(int x) { return static_cast<int>(x + 1); }
}  // namespace

class Editor {
public:
    Editor() : rows_(kRows) {}
    static const int kMost = 5;
    static int Create(int rows);
    static Editor* Make() { return 0; }
    int Rows() const {
        static const int kExtra = 1;
        return rows_ + kExtra;
    }

private:
    int rows_;
};

int Editor::Create(int rows) {
    static const WCHAR kName[] = L"Editor";
    const int doubled = rows * 2;
    // Create(3) adds 6, then 'E' (69) times 8 rows, 552, then 1: 559 plus the selected index.
    return doubled + Helper(kName[0]) + Local(0) + g_editor->selected;
}
