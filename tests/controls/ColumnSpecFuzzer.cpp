// Column texts of any bytes: the columns are the full triples of the
// first 1024 fields, no name holds a bar, and the text is read from a block
// of exactly its size, so an over-read is caught.
#include "controls/ColumnSpec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    const size_t length = std::strlen(text.get());
    int fields = 1;
    for (size_t i = 0; i < length; ++i)
        fields += text[i] == '|';
    CColumnSpec spec;
    Require(spec.Parse(text.get()));
    Require(spec.GetCount() == (fields < CColumnSpec::MAX_FIELDS ? fields : static_cast<int>(CColumnSpec::MAX_FIELDS)) / 3);
    size_t names = 0;
    for (int i = 0; i < spec.GetCount(); ++i) {
        Require(spec.GetAt(i).name.Find('|') < 0);
        names += static_cast<size_t>(spec.GetAt(i).name.GetLength());
    }
    Require(names <= length);
    return 0;
}
