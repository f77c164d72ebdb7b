#pragma once

#include <string>
#include <string_view>

namespace vandrel::generate {

// A name in double quotes for a message.  Built by appending: GCC 12 at -O3
// warns falsely (-Wrestrict) inside `"\"" + std::string(...)`.
inline std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

} // namespace vandrel::generate
