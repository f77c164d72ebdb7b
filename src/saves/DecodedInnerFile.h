#pragma once

#include "saves/SavedGame.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <variant>

namespace vandrel::saves {

// An inner file decoded, and the password that fitted.
struct DecodedFile {
    QByteArray plain;
    std::string_view password;
};

// The inner file's bytes decoded with the first of the passwords that fits;
// why not, naming the file, when none does.
std::variant<DecodedFile, QString> decodeAny(const QByteArray& encoded, const char* name,
                                             std::initializer_list<std::string_view> passwords);

// An inner file read through the archive reader and decoded as above;
// nothing when the archive has no such file.
std::variant<std::optional<DecodedFile>, QString> readInner(const InnerFiles& files, const char* name,
                                                            std::initializer_list<std::string_view> passwords);

} // namespace vandrel::saves
