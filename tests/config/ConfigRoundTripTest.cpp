// Seeded random records, from tiny to every limit at once, with every kind of
// awkward text; some carry one fault the file cannot hold. Each is written
// over an old file and read back: a faulty one is refused with its own result
// and leaves the old file as it was, any other reads back the same.
#include <random>

#include "ConfigFixture.h"
#include "ConfigRecords.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

namespace {

// "Exec 0001 \"" path "\" " args, and "TMException " text: what fits a line.
constexpr int kExecTextChars = CONFIG_LINE_CHARS - 13;
// "TMException " takes 12 characters. An Exec line spends 11 up to the opening quote and 2 on the
// closing quote and the space, 13 in all, and path and arguments share what is left.
constexpr int kExceptionChars = CONFIG_LINE_CHARS - 12;

// Characters the file holds anywhere: in the code page (also its odd corners:
// U+0081 has a byte of its own, U+00A0 is no white space to the reader),
// backslashes, question marks, tabs and other control characters.
const std::wstring kSolid = L"aZ09\\._-~'()#=+,!@$%&^`?\x20ac\x00e9\x00ff\x0081\x00a0\x0152\x2122\x007f";
// White space belongs here because it is lost at the ends of arguments, which therefore come from
// kSolid. A path has quotes around it and may begin and end with these characters too. Built from
// kSolid, so it must stay below it.
const std::wstring kInner = kSolid + L"  \t\x01";
// Characters the file cannot hold, each with its reason.
const std::wstring kNever = L";\r\n\x0100\x4e2d\xd800\x0080\x009f\x2028\xfffd";

// NO_FAULT must stay first and FAULT_COUNT last: Make draws a fault as 1 + Below(FAULT_COUNT - 1),
// here 1 to 8, and the test keeps one counter for each value.
enum Fault {
    NO_FAULT,
    BAD_PATH,
    BAD_ARGS,
    BAD_EXCEPTION,
    LONG_EXEC_LINE,
    LONG_EXCEPTION_LINE,
    TOO_MANY_PROGRAMS,
    DUPLICATE_KEY,
    TOO_MANY_EXCEPTIONS,
    FAULT_COUNT
};

ConfigWriteResult ResultOf(Fault fault) {
    switch (fault) {
        case BAD_PATH: return CONFIG_BAD_PROGRAM_PATH;
        case BAD_ARGS: return CONFIG_BAD_PROGRAM_ARGS;
        case BAD_EXCEPTION: return CONFIG_BAD_EXCEPTION;
        case LONG_EXEC_LINE:
        case LONG_EXCEPTION_LINE: return CONFIG_LINE_TOO_LONG;
        case TOO_MANY_PROGRAMS: return CONFIG_TOO_MANY_PROGRAMS;
        case DUPLICATE_KEY: return CONFIG_DUPLICATE_KEY;
        case TOO_MANY_EXCEPTIONS: return CONFIG_TOO_MANY_EXCEPTIONS;
        default: return CONFIG_WRITTEN;
    }
}

struct Start {
    bool hasPath = true, hasArgs = true;
    std::wstring path, args;
    bool StartsSomething() const { return !path.empty() || !args.empty(); }
    // Only the texts count: a missing text and an empty one are the same to the file, so programs
    // that differ in nothing else are one program.
    bool operator==(const Start& other) const { return path == other.path && args == other.args; }
};

// Makes one record from one seed, with all draws taken from a single generator, so a failing seed
// can be run again. The order in Make matters: the slots are numbered by keyCount, so the keys
// come before the programs are placed, and the fault goes in last.
class RecordMaker {
public:
    explicit RecordMaker(uint32_t seed) : random_(seed) {}

    // Fills a reset record; returns the fault it was given.
    Fault Make(ButtonConfig* config) {
        Fault fault = Below(2) == 0 ? NO_FAULT : static_cast<Fault>(1 + Below(FAULT_COUNT - 1));
        // One more program breaks the limit only when MAX_EXEC are there already, so this fault
        // always gets a full record; of the others one in four is full.
        bool full = fault == TOO_MANY_PROGRAMS || Below(4) == 0;
        MakeSettings(config);
        int keys = full ? MAX_KEYS : Below(6);
        int programs = full ? MAX_EXEC : Below(5);
        int exceptions = full ? MAX_TM_EXCEPTIONS : Below(4);
        MakePrograms(programs, full);
        MakeKeys(config, keys);
        PlacePrograms(config);
        for (int t = 0; t < exceptions; ++t)
            config->tmExceptions[t] = CopyText(Exception(LengthUpTo(full, kExceptionChars)).c_str());
        // Spoil gives up without touching the record when nothing can carry the fault, such as a
        // duplicate key with fewer than two keys; the record then counts as faultless.
        return Spoil(config, fault) ? fault : NO_FAULT;
    }

private:
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    wchar_t OneOf(const std::wstring& characters) { return characters[static_cast<size_t>(Below(static_cast<int>(characters.size())))]; }

    int LengthUpTo(bool full, int most) {
        if (full) return most;
        switch (Below(4)) {
            case 0: return 0;
            case 1: return 1;
            case 2: return most;
            // Gives 0 to 11 whatever `most` is, so callers must pass a `most` of at least 11.
            default: return Below(12);
        }
    }
    // Text of `length` characters: the first from `first`, the last from `last`.
    std::wstring Text(int length, const std::wstring& first, const std::wstring& inner, const std::wstring& last) {
        std::wstring text;
        // The last place is tested first, so a text of one character comes from `last`. An
        // exception of length 1 therefore cannot be a lone space.
        for (int i = 0; i < length; ++i) text += OneOf(i == length - 1 ? last : i == 0 ? first : inner);
        return text;
    }
    std::wstring Text(int length, const std::wstring& ends, const std::wstring& inner) {
        return Text(length, ends, inner, ends);
    }
    // An exception may start with spaces, never end with one.
    std::wstring Exception(int length) { return Text(length, kSolid + L" \"", kInner + L"\"", kSolid + L"\""); }

    void MakeSettings(ButtonConfig* config) {
        const WORD any[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, static_cast<WORD>(random_())};
        config->Language = any[Below(6)];
        config->Options = any[Below(6)];
        config->VOptions = any[Below(6)];
        config->Orientation = static_cast<WORD>(1 + Below(15));
        config->ChargeSensor = static_cast<WORD>(Below(3));
        config->CriticalCharge = static_cast<WORD>(5 * Below(5));
        config->Temp0C = static_cast<SHORT>(Below(41) - 20);
        config->Temp100C = static_cast<SHORT>(80 + Below(41));
        config->TempScale = static_cast<WORD>(Below(2));
    }

    void MakePrograms(int count, bool full) {
        programs_.clear();
        // Counts only distinct programs: a repeat is dropped and drawn again, since equal programs
        // would share an Exec line and a full record would fall short of MAX_EXEC.
        while (static_cast<int>(programs_.size()) < count) {
            Start program;
            // In a full record path and arguments fill the line to its last character: of 101
            // characters the path would get 50 and the arguments 51.
            int pathChars = LengthUpTo(full, kExecTextChars / 2), argChars = full ? kExecTextChars - pathChars : LengthUpTo(false, kExecTextChars - pathChars);
            program.hasPath = full || Below(8) != 0;
            program.hasArgs = full || Below(4) != 0;
            // The path gets no quote, because that would end the quoted part early; BAD_PATH has
            // it among its faults. The arguments run to the end of the line and may hold quotes.
            if (program.hasPath) program.path = Text(pathChars, kInner, kInner);
            if (program.hasArgs) program.args = Text(argChars, kSolid + L"\"", kInner + L"\"");
            bool known = false;
            for (const Start& other : programs_) known = known || other == program;
            if (!known) programs_.push_back(program);
        }
    }

    void MakeKeys(ButtonConfig* config, int count) {
        config->keyCount = static_cast<WORD>(count);
        for (int k = 0; k < count; ++k) {
            WORD code;
            bool taken;
            do {
                code = static_cast<WORD>(random_());
                taken = false;
                for (int earlier = 0; earlier < k; ++earlier) taken = taken || config->keys[earlier].keyCode == code;
            } while (taken);
            config->keys[k].keyCode = code;
        }
    }

    // One running number for all slots: those of the keys in use first, then the menu. With two
    // keys, place SLOT_COUNT + 1 is slot 1 of the second key and 2 * SLOT_COUNT is the first menu
    // entry.
    ActionSlot* Place(ButtonConfig* config, int place) {
        int keyPlaces = config->keyCount * SLOT_COUNT;
        return place < keyPlaces ? &config->keys[place / SLOT_COUNT].slots[place % SLOT_COUNT]
                                 : &config->MenuActions[place - keyPlaces];
    }

    void Attach(ActionSlot* slot, const Start& program) {
        slot->kind = Program;
        // A random code, which the writer has to replace by the Exec id; one left in place would
        // show up in Difference against the id that was read.
        slot->code = static_cast<WORD>(random_());
        AttachProgram(slot, program.hasPath ? program.path.c_str() : nullptr,
                      program.hasArgs ? program.args.c_str() : nullptr);
    }

    // Every program in some slot, the other slots any kind, free or used.
    void PlacePrograms(ButtonConfig* config) {
        int places = config->keyCount * SLOT_COUNT + MAX_MENU_ACTIONS;
        std::vector<int> order(static_cast<size_t>(places));
        for (int i = 0; i < places; ++i) order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random_);
        // With few keys there may be fewer slots than programs; the surplus is dropped so that
        // each program left gets a slot.
        if (static_cast<int>(programs_.size()) > places) programs_.resize(static_cast<size_t>(places));
        for (int i = 0; i < places; ++i) {
            ActionSlot* slot = Place(config, order[static_cast<size_t>(i)]);
            // The first places of the shuffled order take one program each; later slots only reuse
            // these and add no Exec line.
            if (i < static_cast<int>(programs_.size())) {
                Attach(slot, programs_[static_cast<size_t>(i)]);
                continue;
            }
            const ActionKind kinds[] = {BuiltIn, Keystroke, Inert, Program, 0};
            ActionKind kind = kinds[Below(5)];
            if (kind == Program && !programs_.empty()) {
                Attach(slot, programs_[static_cast<size_t>(Below(static_cast<int>(programs_.size())))]);
            } else {
                slot->kind = kind == Program ? static_cast<ActionKind>(BuiltIn) : kind;
                slot->code = Below(3) == 0 ? 0 : static_cast<WORD>(random_());
            }
        }
    }

    // A program some button starts and that needs an Exec line of its own.
    ActionSlot* ProgramSlot(ButtonConfig* config) {
        for (int k = 0; k < config->keyCount; ++k)
            for (ActionSlot& slot : config->keys[k].slots)
                if (slot.kind == Program) return &slot;
        return nullptr;
    }

    // The same program in every slot that starts it.
    void Replace(ButtonConfig* config, const ActionSlot* target, const Start& changed) {
        // Copied before the loop, because Attach gives the target new texts on the way while later
        // slots are still compared with the old ones. If equal slots did not change together, both
        // versions would need an Exec line, and a full record would have too many programs
        // instead.
        Start before{target->programPath != nullptr, target->programArgs != nullptr,
                       config_records::TextOf(target->programPath), config_records::TextOf(target->programArgs)};
        for (int place = 0; place < config->keyCount * SLOT_COUNT + MAX_MENU_ACTIONS; ++place) {
            ActionSlot* slot = Place(config, place);
            if (slot->kind == Program && config_records::TextOf(slot->programPath) == before.path &&
                config_records::TextOf(slot->programArgs) == before.args)
                Attach(slot, changed);
        }
    }

    std::wstring WithFault(std::wstring text, const std::wstring& faults) {
        text.insert(static_cast<size_t>(Below(static_cast<int>(text.size()) + 1)), 1, OneOf(faults));
        return text;
    }

    bool Spoil(ButtonConfig* config, Fault fault) {
        ActionSlot* target = ProgramSlot(config);
        Start program;
        if (target != nullptr) program = {true, true, config_records::TextOf(target->programPath), config_records::TextOf(target->programArgs)};
        switch (fault) {
            case BAD_PATH:
                if (target == nullptr) return false;
                // A full line has no room for one more character, so a path beyond 100 is cut
                // first: the refusal should come from the character, not from the length.
                program.path = WithFault(program.path.substr(0, 100), kNever + L"\"");
                Replace(config, target, program);
                return true;
            case BAD_ARGS:
                if (target == nullptr) return false;
                program.args = program.args.substr(0, 100);
                // White space at either end of the arguments is lost, too.
                if (Below(3) == 0) program.args = Below(2) ? L" " + program.args : program.args + L"\t";
                else program.args = WithFault(program.args, kNever);
                Replace(config, target, program);
                return true;
            case LONG_EXEC_LINE:
                if (target == nullptr) return false;
                program.path = program.path.substr(0, 100);
                // Path and arguments together come to kExecTextChars + 1, one past the limit: a
                // path of 100 gets kExecTextChars - 99 of arguments. The file can hold all the
                // characters drawn here, so only the length is wrong.
                program.args = Text(kExecTextChars + 1 - static_cast<int>(program.path.size()), kSolid, kInner);
                Replace(config, target, program);
                return true;
            case BAD_EXCEPTION: {
                std::wstring text = Exception(Below(20));
                if (Below(3) == 0) text = Below(2) ? L"\t" + text : text + L" ";
                else text = WithFault(text, kNever);
                SetException(config, text);
                return true;
            }
            case LONG_EXCEPTION_LINE:
                SetException(config, Text(kExceptionChars + 1, kSolid, kInner));
                return true;
            case TOO_MANY_PROGRAMS:
                // A slot that starts none of the programs, so that all stay.
                for (int k = 0; k < config->keyCount; ++k)
                    for (ActionSlot& slot : config->keys[k].slots)
                        if (slot.kind != Program) {
                            Attach(&slot, Start{true, false, L"\\one more.exe", L""});
                            return true;
                        }
                return false;
            case DUPLICATE_KEY:
                if (config->keyCount < 2) return false;
                config->keys[config->keyCount - 1].keyCode = config->keys[Below(config->keyCount - 1)].keyCode;
                return true;
            case TOO_MANY_EXCEPTIONS:
                // The bound is inclusive: it leaves MAX_TM_EXCEPTIONS + 1 texts, one over the
                // limit, and needs tmExceptions to have a place at that index.
                for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t)
                    if (config->tmExceptions[t] == nullptr) config->tmExceptions[t] = CopyText(L"Window");
                return true;
            default: return false;
        }
    }

    void SetException(ButtonConfig* config, const std::wstring& text) {
        // Steps over each used place with an even chance and stops at the first free one at the
        // latest: with two exceptions set, `at` ends as 0, 1 or 2. So the list gets no gap and
        // stays within its limit.
        int at = 0;
        while (at < MAX_TM_EXCEPTIONS - 1 && config->tmExceptions[at] != nullptr && Below(2) == 0) ++at;
        if (config->tmExceptions[at] != nullptr) LocalFree(config->tmExceptions[at]);
        config->tmExceptions[at] = CopyText(text.c_str());
    }

    std::mt19937 random_;
    std::vector<Start> programs_;
};

struct ConfigRoundTripTest : ConfigFixture {};

TEST_F(ConfigRoundTripTest, EveryRecordIsRefusedForItsFaultOrReadsBackTheSame) {
    const std::string kOld = "; the old file\r\nOptions 0001\r\n";
    const uint32_t kFirstSeed = 20240611;
    int counts[FAULT_COUNT] = {};
    for (uint32_t seed = kFirstSeed; seed < kFirstSeed + 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartFrom(kOld);
        Fault fault = NO_FAULT;
        ConfigWriteResult result = CONFIG_WRITTEN;
        std::string difference;
        AnswerTheReadersMessage();
        AsService([&] {
            ScopedConfig scoped, reread;
            ResetConfig(&scoped.config);
            fault = RecordMaker(seed).Make(&scoped.config);
            // A refused write leaves difference empty, so the check after the block holds for both
            // outcomes.
            if (!WriteConfiguration(&scoped.config, &result)) return;
            EXPECT_TRUE(ReadConfiguration(&reread.config));
            difference = config_records::Difference(scoped.config, reread.config);
        });
        ++counts[fault];
        EXPECT_EQ(result, ResultOf(fault)) << "fault " << fault;
        EXPECT_EQ(difference, "");
        if (fault != NO_FAULT) {
            EXPECT_EQ(ReadConfigFile(), kOld);
        }
        EXPECT_FALSE(Exists(kNewPath) || Exists(kOldPath));
        // Stops at the first bad seed; the counts below are then low and may add failures of their
        // own.
        if (HasFailure()) break;
    }
    // About half of the 400 records draw one of 8 faults, some 25 each, fewer where Spoil gives
    // up. The floor of 10 shows that no fault has quietly dropped out of the test.
    for (int fault = 0; fault < FAULT_COUNT; ++fault) EXPECT_GE(counts[fault], 10) << "fault " << fault << " too rare";
    EXPECT_TRUE(NoMessageShown());
}

}  // namespace
