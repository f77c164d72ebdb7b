/*
 * Decodes an inner file by trying passwords in order, keeping three outcomes apart: decoded,
 * absent from the archive, or failed with a text saying why.
 */
#include "saves/DecodedInnerFile.h"

#include "saves/SaveCodec.h"

namespace vandrel::saves {

std::variant<DecodedFile, QString> decodeAny(const QByteArray& encoded, const char* name,
                                             std::initializer_list<std::string_view> passwords)
{
    // Stands as the reported failure when the list of passwords is empty, since the loop then
    // never sets it.
    DecodeFailure failure = DecodeFailure::WrongChecksum;
    for (const std::string_view password : passwords) {
        auto decoded = decodeInnerFile(encoded, password);
        // The password goes out as a view, so the caller's characters must outlive the result.
        if (QByteArray* plain = std::get_if<QByteArray>(&decoded))
            return DecodedFile{std::move(*plain), password};
        // A later failure replaces an earlier one: a wrong checksum, then a different failure on
        // the second password, reports the second.
        failure = std::get<DecodeFailure>(decoded);
        if (failure != DecodeFailure::WrongChecksum)
            break; // the same for every password
    }
    return QStringLiteral("the %1 file %2").arg(QLatin1String(name), describe(failure));
}

std::variant<std::optional<DecodedFile>, QString> readInner(const InnerFiles& files, const char* name,
                                                            std::initializer_list<std::string_view> passwords)
{
    const InnerFiles::Read read = files.read(name);
    // Absence counts as success with an empty optional, so callers must check the variant first
    // and then the optional.
    if (std::holds_alternative<InnerFiles::Missing>(read))
        return std::optional<DecodedFile>();
    if (const QString* why = std::get_if<QString>(&read))
        return *why;
    auto decoded = decodeAny(std::get<QByteArray>(read), name, passwords);
    if (const QString* why = std::get_if<QString>(&decoded))
        return *why;
    return std::optional<DecodedFile>(std::get<DecodedFile>(std::move(decoded)));
}

} // namespace vandrel::saves
