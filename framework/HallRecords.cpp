/*
 * Moves records between wire bytes and structs, and converts the hall's player record to and from
 * the shorter player entry. A public read or write goes through one template, which checks the
 * buffer and then walks the record's field list with a reader or a writer, so both directions
 * share one order. A layout change must therefore reach the struct, its asserts and its field list
 * together. The two converters work on structs alone, copying field by field because the layouts
 * differ in order and content.
 */
#include "framework/HallRecords.h"

#include "framework/FrameworkHelpers.h"
#include "framework/RecordIO.h"

#include <cassert>
#include <cstring>

// The structs are the wire layouts: the same offsets natively and in the
// 32-bit build, no padding.
static_assert(sizeof(HallEnterInfo) == HALL_ENTER_INFO_SIZE, "HallEnterInfo layout");
// The size alone would not show two fields of equal size swapped, so the offsets are pinned as
// well.
static_assert(offsetof(HallEnterInfo, noticeFileTag) == 12 && offsetof(HallEnterInfo, optionWord1) == 16, "HallEnterInfo layout");
// The texts follow one another without a gap: serverTitle takes 20 to 84, webBase 84 to 148 and
// noticeHost 148 to 212, 64 bytes each.
static_assert(offsetof(HallEnterInfo, serverTitle) == 20 && offsetof(HallEnterInfo, webBase) == 84, "HallEnterInfo layout");
static_assert(offsetof(HallEnterInfo, noticeHost) == 148 && offsetof(HallEnterInfo, roomTitle) == 212, "HallEnterInfo layout");
static_assert(offsetof(HallEnterInfo, noticePollSeconds) == 280 && offsetof(HallEnterInfo, optionWord2) == 292, "HallEnterInfo layout");
static_assert(offsetof(HallEnterInfo, enterValue) == 304 && offsetof(HallEnterInfo, handOffField14) == 308, "HallEnterInfo layout");
static_assert(offsetof(HallEnterInfo, levelTitleFlag) == 320, "HallEnterInfo layout");

static_assert(sizeof(HallTableBlock) == HALL_TABLE_BLOCK_SIZE, "HallTableBlock layout");
static_assert(offsetof(HallTableBlock, seatedCount) == 8 && offsetof(HallTableBlock, watcherCount) == 12, "HallTableBlock layout");

static_assert(sizeof(PlayerRecord) == PLAYER_RECORD_SIZE, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, carried8) == 8 && offsetof(PlayerRecord, name) == 20, "PlayerRecord layout");
// name takes 20 to 52 and secondName 52 to 68: 32 and 16 bytes.
static_assert(offsetof(PlayerRecord, secondName) == 52 && offsetof(PlayerRecord, carried68) == 68, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, portraitId) == 72 && offsetof(PlayerRecord, silver) == 80, "PlayerRecord layout");
// levelTitle takes 88 to 104, so it has 16 bytes with its NUL.
static_assert(offsetof(PlayerRecord, level) == 84 && offsetof(PlayerRecord, levelTitle) == 88, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, score) == 104 && offsetof(PlayerRecord, minutes) == 108, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, carried112) == 112 && offsetof(PlayerRecord, carried120) == 120, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, seconds) == 136 && offsetof(PlayerRecord, tableNo) == 140, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, chairNo) == 144 && offsetof(PlayerRecord, watcher) == 148, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, friendMark) == 160 && offsetof(PlayerRecord, unwelcomeMark) == 164, "PlayerRecord layout");
static_assert(offsetof(PlayerRecord, knownMark) == 168 && offsetof(PlayerRecord, unread172) == 172, "PlayerRecord layout");

static_assert(sizeof(PlayerEntry) == PLAYER_ENTRY_SIZE, "PlayerEntry layout");
static_assert(offsetof(PlayerEntry, tableNo) == 12 && offsetof(PlayerEntry, carried20) == 20, "PlayerEntry layout");
static_assert(offsetof(PlayerEntry, portraitId) == 24 && offsetof(PlayerEntry, carried32) == 32, "PlayerEntry layout");
// name takes 36 to 68 and secondName 68 to 84, the same 32 and 16 bytes as in PlayerRecord; the
// converters' copies rely on this.
static_assert(offsetof(PlayerEntry, name) == 36 && offsetof(PlayerEntry, secondName) == 68, "PlayerEntry layout");
static_assert(offsetof(PlayerEntry, silver) == 84 && offsetof(PlayerEntry, score) == 92, "PlayerEntry layout");
static_assert(offsetof(PlayerEntry, carried96) == 96 && offsetof(PlayerEntry, carried100) == 100, "PlayerEntry layout");
// carried100 takes 100 to 116, the 16 bytes that carried120 has in PlayerRecord.
static_assert(offsetof(PlayerEntry, seconds) == 116 && offsetof(PlayerEntry, unset120) == 120, "PlayerEntry layout");

static_assert(sizeof(RequestHead) == REQUEST_HEAD_SIZE && offsetof(RequestHead, chairNo) == 12, "RequestHead layout");

namespace {
// The field lists, in the order of each layout.
template <class IO, class R>
void Transfer(IO& io, R& r, HallEnterInfo*)
{
    // Fields nobody reads are listed too, since the position comes from the fields passed so far:
    // without unread0, noticeFileTag would be taken from offset 0 instead of 12. The unnamed
    // pointer parameter only selects the overload for the record's type.
    io(r.unread0);
    io(r.noticeFileTag);
    io(r.optionWord1);
    io(r.serverTitle);
    io(r.webBase);
    io(r.noticeHost);
    io(r.roomTitle);
    io(r.unread276);
    io(r.noticePollSeconds);
    io(r.unread284);
    io(r.optionWord2);
    io(r.unread296);
    io(r.enterValue);
    io(r.handOffField14);
    io(r.unread312);
    io(r.levelTitleFlag);
    io(r.unread324);
}

template <class IO, class R>
void Transfer(IO& io, R& r, HallTableBlock*)
{
    io(r.tableNo);
    io(r.unread4);
    io(r.seatedCount);
    io(r.watcherCount);
    io(r.unread16);
}

// Covers the whole record, the watcher field and the three marks included, which a player entry
// does not have.
template <class IO, class R>
void Transfer(IO& io, R& r, PlayerRecord*)
{
    io(r.userId);
    io(r.carried4);
    io(r.carried8);
    io(r.unread12);
    io(r.name);
    io(r.secondName);
    io(r.carried68);
    io(r.portraitId);
    io(r.carried76);
    io(r.silver);
    io(r.level);
    io(r.levelTitle);
    io(r.score);
    io(r.minutes);
    io(r.carried112);
    io(r.carried116);
    io(r.carried120);
    io(r.seconds);
    io(r.tableNo);
    io(r.chairNo);
    io(r.watcher);
    io(r.unread152);
    io(r.friendMark);
    io(r.unwelcomeMark);
    io(r.knownMark);
    io(r.unread172);
}

// Not a prefix of PlayerRecord: tableNo is at 12 here and at 140 there, so the bytes of one must
// not be read as the other.
template <class IO, class R>
void Transfer(IO& io, R& r, PlayerEntry*)
{
    io(r.userId);
    io(r.carried4);
    io(r.carried8);
    io(r.tableNo);
    io(r.chairNo);
    io(r.carried20);
    io(r.portraitId);
    io(r.carried28);
    io(r.carried32);
    io(r.name);
    io(r.secondName);
    io(r.silver);
    io(r.level);
    io(r.score);
    io(r.carried96);
    io(r.carried100);
    io(r.seconds);
    io(r.unset120);
}

template <class IO, class R>
void Transfer(IO& io, R& r, RequestHead*)
{
    io(r.userId);
    io(r.roomId);
    io(r.tableNo);
    io(r.chairNo);
}

// Longer input is accepted and its tail ignored. On FALSE the record is untouched.
template <class R>
BOOL ReadRecord(const BYTE* bytes, size_t length, R* record)
{
    if (!bytes || !record || length < sizeof(R))
        return FALSE;
    // The reader is given no length, so the check above is what keeps it inside the buffer.
    CRecordReader in(bytes);
    // The record is passed twice: as the target, and as the pointer whose type picks the field
    // list.
    Transfer(in, *record, record);
    // Catches a field left out of the list or listed twice, in builds that keep asserts.
    assert(in.Offset() == sizeof(R));
    return TRUE;
}

// Writes exactly sizeof(R) bytes, or none on FALSE; what follows them in a larger buffer stays as
// it was.
template <class R>
BOOL WriteRecord(const R& record, BYTE* out, size_t capacity)
{
    if (!out || capacity < sizeof(R))
        return FALSE;
    CRecordWriter writer(out);
    // The null pointer is never followed. It is cast to the plain type because the address of the
    // const record would match none of the overloads.
    Transfer(writer, record, static_cast<R*>(nullptr));
    assert(writer.Offset() == sizeof(R));
    return TRUE;
}
}

BOOL ReadHallEnterInfo(const BYTE* bytes, size_t length, HallEnterInfo* info) { return ReadRecord(bytes, length, info); }
BOOL WriteHallEnterInfo(const HallEnterInfo& info, BYTE* out, size_t capacity) { return WriteRecord(info, out, capacity); }
BOOL ReadHallTableBlock(const BYTE* bytes, size_t length, HallTableBlock* block) { return ReadRecord(bytes, length, block); }
BOOL WriteHallTableBlock(const HallTableBlock& block, BYTE* out, size_t capacity) { return WriteRecord(block, out, capacity); }
BOOL ReadPlayerRecord(const BYTE* bytes, size_t length, PlayerRecord* record) { return ReadRecord(bytes, length, record); }
BOOL WritePlayerRecord(const PlayerRecord& record, BYTE* out, size_t capacity) { return WriteRecord(record, out, capacity); }
BOOL ReadPlayerEntry(const BYTE* bytes, size_t length, PlayerEntry* entry) { return ReadRecord(bytes, length, entry); }
BOOL WritePlayerEntry(const PlayerEntry& entry, BYTE* out, size_t capacity) { return WriteRecord(entry, out, capacity); }
BOOL ReadRequestHead(const BYTE* bytes, size_t length, RequestHead* head) { return ReadRecord(bytes, length, head); }
BOOL WriteRequestHead(const RequestHead& head, BYTE* out, size_t capacity) { return WriteRecord(head, out, capacity); }

// Leaves behind what the entry has no room for, such as the level title, the minutes, the watcher
// field and the marks.
void PlayerRecordToEntry(PlayerEntry* entry, const PlayerRecord& r)
{
    PlayerEntry& e = *entry;
    // unset120 is not assigned below, so this is what makes it zero rather than leftover memory.
    std::memset(&e, 0, sizeof e);
    e.userId = r.userId;
    e.carried4 = r.carried4;
    e.carried8 = r.carried8;
    e.tableNo = r.tableNo;
    e.chairNo = r.chairNo;
    // The carried fields are named by their offset in each layout, so the numbers differ across an
    // assignment: 68 goes to 20, 116 to 28, 76 to 32, 112 to 96 and 120 to 100.
    // PlayerEntryToRecord must use the same pairs in reverse.
    e.carried20 = r.carried68;
    e.portraitId = r.portraitId;
    e.carried28 = r.carried116;
    e.carried32 = r.carried76;
    std::memcpy(e.name, r.name, sizeof e.name);
    std::memcpy(e.secondName, r.secondName, sizeof e.secondName);
    e.silver = r.silver;
    e.level = r.level;
    e.score = r.score;
    e.carried96 = r.carried112;
    std::memcpy(e.carried100, r.carried120, sizeof e.carried100);
    e.seconds = r.seconds;
}

// Does not clear the record first: the watcher field, the marks and the unread fields keep their
// values. A caller with a new record must set them itself.
void PlayerEntryToRecord(PlayerRecord* record, const PlayerEntry& e, LPCSTR levelTitle)
{
    PlayerRecord& r = *record;
    r.userId = e.userId;
    r.carried4 = e.carried4;
    r.carried8 = e.carried8;
    r.tableNo = e.tableNo;
    r.chairNo = e.chairNo;
    r.carried68 = e.carried20;
    r.portraitId = e.portraitId;
    r.carried116 = e.carried28;
    r.carried76 = e.carried32;
    std::memcpy(r.name, e.name, sizeof r.name);
    std::memcpy(r.secondName, e.secondName, sizeof r.secondName);
    r.silver = e.silver;
    r.level = e.level;
    r.score = e.score;
    r.carried112 = e.carried96;
    std::memcpy(r.carried120, e.carried100, sizeof r.carried120);
    r.seconds = e.seconds;
    // Derived, as the entry holds only seconds; the remainder is dropped, so 3599 gives 59.
    r.minutes = e.seconds / 60;
    // The entry has the level but not its title, so the caller supplies the text; the field's size
    // is passed to bound the copy.
    CopyTextField(r.levelTitle, sizeof r.levelTitle, levelTitle);
}
