// The storage subsystem's share of the device: the file system over the host
// folder <device folder>/root, the attributes the host cannot hold, storage
// cards and the registry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Objects.h"
#include "MorvikPlatform.h"

namespace sim {

class Device;

namespace storage {

// ---- paths ----

// A device path taken apart: parts as the caller spelled them (no empty parts,
// no "." or ".."), and the same parts resolved against what exists.
struct ResolvedPath {
    std::vector<std::wstring> parts;  // resolved spelling where the part exists
    std::string host;                 // host path
    bool parentExists = false;        // every part but the last names a directory
    bool exists = false;
    bool directory = false;
    std::wstring DevicePath() const;  // "\A\b.txt", "\" for the root
    std::wstring Name() const { return parts.empty() ? std::wstring() : parts.back(); }
};
ResolvedPath Resolve(const sim::Device& device, std::wstring_view devicePath);
// The same for the calls that only look (listing a folder, its free space):
// the folders' listings are kept between changes of the files, as the
// device's file system answers them from memory. A call that changes files
// uses Resolve, so that nothing it looks at between announcing its change
// and making it is kept.
ResolvedPath ResolveToLook(const sim::Device& device, std::wstring_view devicePath);
struct FolderEntry {
    std::wstring name;
    bool directory = false;
};
// A folder's entries as the host lists them (in no fixed order), kept until
// the files next change.
const std::vector<FolderEntry>& ListFolder(const sim::Device& device, const std::string& hostFolder);
// Device path of the caller's text in the canonical form (leading backslash,
// single separators), keeping the caller's spelling; used for faults and errors.
std::wstring Canonical(std::wstring_view devicePath);
// Case-insensitive key of a canonical device path.
std::wstring PathKey(std::wstring_view canonical);
// Makes a folder and the folders above it that are missing.
bool MakeFolders(sim::Device& device, std::wstring_view folderPath);
bool IsInside(std::wstring_view path, std::wstring_view folder);  // both canonical; folder itself counts

// ---- what the host cannot hold ----

struct FileRecord {
    DWORD attributes = 0;         // read-only, hidden, system, archive, temporary, in ROM
    bool explicitAttributes = false;  // false: files report ARCHIVE, directories nothing
    uint64_t created = 0;         // FILETIME units, 0: the boot moment
    uint64_t written = 0;
    std::wstring path;            // canonical device path, as spelled on the device
};

// ---- open files ----

struct OpenFile;
// Every file open on the device, for the share-mode checks.
struct OpenFileTable {
    std::vector<OpenFile*> files;
};

struct OpenFile : KernelObject {
    OpenFile() : KernelObject(ObjectType::File) {}
    ~OpenFile() override;
    std::shared_ptr<OpenFileTable> table;
    std::wstring path;  // canonical device path as resolved at open
    std::string host;
    DWORD access = 0;
    DWORD share = 0;
    uint64_t position = 0;
    bool gone = false;  // its storage card was removed
};

struct FindSearch : KernelObject {
    FindSearch() : KernelObject(ObjectType::Find) {}
    std::wstring pattern;
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

// ---- stores ----

struct Store {
    std::wstring name;       // card folder name; empty for the main store
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;  // free when the store holds no files
    bool card = false;
    bool present = true;
    // The bytes of its files as last counted, and the change count then.
    mutable uint64_t usedBytes = 0;
    mutable uint64_t usedCountedAt = ~0ull;
};

// ---- the registry ----

struct RegValue {
    std::wstring name;  // empty: the key's default value
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

struct RegKey {
    std::wstring name;
    RegKey* parent = nullptr;
    std::vector<std::shared_ptr<RegKey>> children;  // in creation order
    std::vector<RegValue> values;                    // in creation order
    bool deleted = false;
    std::wstring Path() const;  // "HKEY_LOCAL_MACHINE\System\State"
    RegKey* Child(std::wstring_view childName) const;
    RegValue* Value(std::wstring_view valueName);
};

struct Registry {
    std::shared_ptr<RegKey> localMachine, currentUser;
    Registry();
    RegKey* Root(std::wstring_view name);  // by its full name, or null
    RegKey* Create(RegKey* parent, const std::wstring& name);  // or the existing child
    // Reads the text form (registry file or the profile's [registry] lines);
    // problems are appended as "line N: ..." texts.
    void Parse(const std::vector<std::string>& lines, std::vector<std::string>* problems);
    std::string Text() const;
};

// Text form of a value's data, as the registry file holds it ("dword:00000002").
std::string DataText(DWORD type, const std::vector<uint8_t>& data);

// An open registry key in a process's handle table.
struct KeyHandle : KernelObject {
    KeyHandle() : KernelObject(ObjectType::Other) {}
    std::shared_ptr<RegKey> key;
    REGSAM access = 0;
};

}  // namespace storage

struct StorageState {
    virtual ~StorageState() = default;
    std::shared_ptr<storage::OpenFileTable> open = std::make_shared<storage::OpenFileTable>();
    std::map<std::wstring, storage::FileRecord> records;  // by PathKey
    std::vector<storage::Store> stores;                   // [0] is the main store
    storage::Registry registry;
    uint64_t changes = 0;  // changes of the files so far (NoteFilesChanged)
    // Folder listings by host path, made while `changes` stood at listedAt.
    std::map<std::string, std::vector<storage::FolderEntry>> listings;
    uint64_t listedAt = 0;
};

namespace storage {
StorageState& State(sim::Device& device);
// Persisting what the host cannot hold.
void SaveRecords(sim::Device& device);
void LoadRecords(sim::Device& device);
void SaveRegistry(sim::Device& device);
// A record for a path (created when missing).
FileRecord& RecordOf(sim::Device& device, const std::wstring& canonicalPath);
const FileRecord* FindRecord(const sim::Device& device, const std::wstring& canonicalPath);
// Attributes the device reports for an existing entry.
DWORD AttributesOf(const sim::Device& device, const ResolvedPath& path);
// The store a canonical path lies on (main store when on no card).
Store* StoreOf(sim::Device& device, const std::wstring& canonicalPath);
Store* FindCard(sim::Device& device, std::wstring_view name);
uint64_t FreeBytes(sim::Device& device, const Store& store);
// Said before every change of the files (made, written, sized, deleted,
// moved, copied; a card in or out): the stores' used bytes are counted again
// at the next question, as the device's file system keeps its free space
// rather than adding up its files at every question.
void NoteFilesChanged(sim::Device& device);
// Leaves exactly `bytes` free now on the store of a path, whatever its files
// take (for a test: a full or nearly full store). False for no store.
bool SetFreeBytes(sim::Device& device, std::wstring_view devicePath, uint64_t bytes);
// Journal fields and text files.
std::string FormatFileTime(uint64_t fileTime);  // "2008-06-02 08:30:00.000"
bool ParseFileTime(const std::string& text, uint64_t* fileTime);
std::string AttributeNames(DWORD attributes);  // "hidden,readonly"
bool ParseAttributeNames(const std::string& text, DWORD* attributes);
// Sizes with an optional K, M or G suffix (powers of 1024).
bool ParseSize(const std::string& text, uint64_t* bytes);
// UTF-16LE bytes of a text and back, unit by unit.
void AppendUtf16(std::vector<uint8_t>& bytes, std::wstring_view text);
std::wstring FromUtf16(const uint8_t* bytes, size_t size);
}  // namespace storage

}  // namespace sim
