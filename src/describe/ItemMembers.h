#pragma once

#include <QString>

#include <cstdint>

namespace vandrel::describe {

// The members of the game's own item record that its information box reads,
// under the game's names and with the game's types: a byte member that the
// game declares signed is signed here too, so a stored 255 is -1.  Filled
// from the editor's fields (FieldMembers.h) or, later, from a record taken
// straight out of a saved game.
struct ItemMembers {
    std::int32_t _itype = 0;
    std::int32_t _iIdentified = 0; // any non-zero value counts as identified
    std::int8_t _iMagical = 0;     // 0 normal, 1 magic, 2 unique
    QString _iName;                // shown while unidentified
    QString _iIName;               // shown once identified
    std::int8_t _iLoc = 0;
    std::int8_t _iClass = 0;       // 1 weapon, 2 armour
    std::int32_t _iCurs = 0;
    std::int32_t _ivalue = 0;
    std::int32_t _iIvalue = 0;
    std::int32_t _iMinDam = 0;
    std::int32_t _iMaxDam = 0;
    std::int32_t _iAC = 0;
    std::uint32_t _iFlags = 0;
    std::int32_t _iMiscId = 0;
    std::int32_t _iSpell = 0;
    std::int32_t _iCharges = 0;
    std::int32_t _iMaxCharges = 0;
    std::int32_t _iDurability = 0;
    std::int32_t _iMaxDur = 0;
    std::int32_t _iPLDam = 0;
    std::int32_t _iPLToHit = 0;
    std::int32_t _iPLAC = 0;
    std::int32_t _iPLStr = 0;
    std::int32_t _iPLMag = 0;
    std::int32_t _iPLDex = 0;
    std::int32_t _iPLVit = 0;
    std::int32_t _iPLFR = 0;
    std::int32_t _iPLLR = 0;
    std::int32_t _iPLMR = 0;
    std::int32_t _iPLMana = 0; // in 1/64
    std::int32_t _iPLHP = 0;   // in 1/64
    std::int32_t _iPLDamMod = 0;
    std::int32_t _iPLGetHit = 0;
    std::int32_t _iPLLight = 0;
    std::int8_t _iSplLvlAdd = 0;
    std::int32_t _iUid = 0;
    std::int32_t _iFMinDam = 0;
    std::int32_t _iFMaxDam = 0;
    std::int32_t _iLMinDam = 0;
    std::int32_t _iLMaxDam = 0;
    std::int32_t _iPLEnAc = 0;
    std::int8_t _iPrePower = -1; // -1: no power
    std::int8_t _iSufPower = -1;
    std::int8_t _iMinStr = 0;
    std::uint8_t _iMinMag = 0;
    std::int8_t _iMinDex = 0;
    std::int32_t _iStatFlag = 0;
    std::int32_t IDidx = 0;
    std::uint32_t _iDamAcFlags = 0; // Hellfire only

    friend bool operator==(const ItemMembers&, const ItemMembers&) = default;
};

} // namespace vandrel::describe
