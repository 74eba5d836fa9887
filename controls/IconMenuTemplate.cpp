/*
 * Decodes menu and toolbar resources from raw bytes through one bounds-checked reader.
 * ParseMenuTemplate checks the header and lets ParseLevels build the item tree; ToolbarImageNumber
 * walks a flat list of command ids. The reader only moves forward, so fields must be read in their
 * stored order, and a failed read ends the parse.
 */
#include "controls/IconMenuTemplate.h"

#include <new>

namespace {
const size_t kMaxDepth = 16;

// Little-endian words from a bounded buffer.
class CWordReader {
public:
    // Null data counts as zero bytes, so the first Word fails instead of dereferencing the
    // pointer.
    CWordReader(const BYTE* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool Word(UINT& value)
    {
        // m_pos never passes m_size, so this subtraction cannot wrap, whereas adding to m_pos
        // could for a huge count.
        if (m_size - m_pos < 2)
            return false;
        value = static_cast<UINT>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Skip(size_t bytes)
    {
        if (m_size - m_pos < bytes)
            return false;
        m_pos += bytes;
        return true;
    }
    // A NUL-terminated UTF-16 text; false when the NUL is missing.
    bool Text(std::u16string& text)
    {
        text.clear();
        for (UINT unit = 0;;) {
            if (!Word(unit))
                return false;
            if (!unit)
                return true;
            text.push_back(static_cast<char16_t>(unit));
        }
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool ParseLevels(CWordReader& reader, std::vector<MenuTemplateItem>& top)
{
    // An explicit stack replaces recursion. The items pointers stay valid because a parent's
    // vector gets no new item while a child level is open, so it does not reallocate.
    struct Level {
        std::vector<MenuTemplateItem>* items;
        bool endsParent; // the pop-up that opened it was the last item of its own level
    };
    std::vector<Level> stack{{&top, false}};
    while (!stack.empty()) {
        UINT flags = 0;
        MenuTemplateItem item;
        if (!reader.Word(flags))
            return false;
        item.flags = flags & ~static_cast<UINT>(MENU_TEMPLATE_END);
        // A pop-up stores no id word; reading one would take the first character of its text.
        if (!(flags & MENU_TEMPLATE_POPUP) && !reader.Word(item.id))
            return false;
        if (!reader.Text(item.text))
            return false;
        std::vector<MenuTemplateItem>& level = *stack.back().items;
        level.push_back(std::move(item));
        if (flags & MENU_TEMPLATE_POPUP) {
            // The stack includes the top level, so 16 levels of pop-ups fit below it and the next
            // one fails.
            if (stack.size() > kMaxDepth)
                return false;
            stack.push_back({&level.back().children, (flags & MENU_TEMPLATE_END) != 0});
        } else if (flags & MENU_TEMPLATE_END) {
            // An end flag closes its level and also each parent whose own pop-up was last. A
            // single last pop-up with a single last child empties the stack at once, which ends
            // the parse.
            bool endsParent = true;
            while (endsParent && !stack.empty()) {
                endsParent = stack.back().endsParent;
                stack.pop_back();
            }
        }
    }
    return true;
}
} // namespace

bool ParseMenuTemplate(const BYTE* data, size_t size, std::vector<MenuTemplateItem>& items)
{
    items.clear();
    CWordReader reader(data, size);
    UINT version = 0, offset = 0;
    if (!reader.Word(version) || !reader.Word(offset) || version != 0 || !reader.Skip(offset))
        return false;
    bool parsed = false;
    try {
        parsed = ParseLevels(reader, items);
    } catch (const std::bad_alloc&) {
        parsed = false;
    }
    if (!parsed)
        items.clear();
    return parsed;
}

int ToolbarImageNumber(const BYTE* data, size_t size, UINT commandId)
{
    CWordReader reader(data, size);
    UINT version = 0, width = 0, height = 0, count = 0;
    if (!reader.Word(version) || version != 1 || !reader.Word(width) || !reader.Word(height) || !reader.Word(count))
        return -1;
    int image = 0;
    for (UINT i = 0; i < count; ++i) {
        UINT id = 0;
        if (!reader.Word(id))
            return -1;
        // For ids 10, 0, 11 the command 11 gets image 1. Because zeros are skipped here, command 0
        // never matches.
        if (!id)
            continue;
        if (id == commandId)
            return image;
        ++image;
    }
    return -1;
}
