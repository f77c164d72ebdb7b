#!/usr/bin/env python3
"""Writes the example item files in examples/: one per format, made by us
from the game's public item tables (no file from any other tool)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'examples')

ITM_HEADER = b"ITM01.I'll get that al'Thor!" + b'\0' * 4
HIF_HEADER = b'HELLFIRE ITEM FILE' + b'\0' * 10


def record(item, hellfire=False):
    r = bytearray(372 if hellfire else 368)

    def i32(off, v):
        struct.pack_into('<i', r, off, v)

    def u8(off, v):
        r[off] = v & 0xFF

    for k, v in enumerate(item['seed']):
        u8(k, v)
    u8(4, item.get('level', 0))
    u8(8, item['itype'])
    u8(56, item.get('identified', 1))
    u8(60, item.get('magical', 0))
    r[61:61 + 64] = item['name'].encode('cp1252').ljust(64, b'\0')
    r[125:125 + 64] = item.get('iname', item['name']).encode('cp1252').ljust(64, b'\0')
    u8(189, item['loc'])
    u8(190, item['iclass'])
    i32(192, item['curs'])
    i32(196, item['value'])
    i32(200, item.get('ivalue', item['value']))
    i32(204, item.get('mindam', 0))
    i32(208, item.get('maxdam', 0))
    i32(212, item.get('ac', 0))
    i32(216, item.get('flags', 0))
    u8(220, item.get('misc', 0))
    u8(224, item.get('spell', 0))
    i32(228, item.get('charges', 0))
    i32(232, item.get('maxcharges', 0))
    i32(236, item.get('dur', 0))
    i32(240, item.get('maxdur', 0))
    for off, key in ((244, 'pldam'), (248, 'tohit'), (252, 'plac'), (256, 'str'), (260, 'mag'), (264, 'dex'),
                     (268, 'vit'), (272, 'fr'), (276, 'lr'), (280, 'mr')):
        i32(off, item.get(key, 0))
    i32(284, item.get('mana', 0) * 64)
    i32(288, item.get('hp', 0) * 64)
    i32(292, item.get('dammod', 0))
    i32(296, item.get('gethit', 0))
    i32(300, item.get('light', 0))
    u8(304, item.get('spllvl', 0))
    u8(308, item.get('uid', 0))
    u8(332, item.get('prepower', -1))
    u8(333, item.get('sufpower', -1))
    i32(336, item.get('vadd1', 0))
    u8(340, item.get('vmult1', 0))
    i32(344, item.get('vadd2', 0))
    u8(348, item.get('vmult2', 0))
    u8(352, item.get('minstr', 0))
    u8(353, item.get('minmag', 0))
    u8(354, item.get('mindex', 0))
    u8(356, item.get('usable', 1))
    u8(360, item['idx'])
    if hellfire:
        u8(368, item.get('damacflags', 0))
    return bytes(r)


SHORT_SWORD = dict(seed=(0x4D, 0x3C, 0x2B, 0x1A), level=2, itype=1, name='Short Sword', loc=1, iclass=1, curs=64,
                   value=120, mindam=2, maxdam=6, dur=24, maxdur=24, minstr=18, idx=114)

KINGS_SWORD = dict(seed=(0x11, 0x22, 0x33, 0x44), level=30, itype=1, magical=1, name='Long Sword',
                   iname="King's Long Sword of the Fox", loc=1, iclass=1, curs=60, value=350, ivalue=20350,
                   mindam=2, maxdam=10, dur=40, maxdur=40, pldam=160, tohit=30, hp=12, minstr=30, mindex=30,
                   prepower=4, sufpower=31, vadd1=1, vmult1=38, vadd2=1, vmult2=2, idx=125)

JADE_RING = dict(seed=(0x05, 0x00, 0x00, 0x00), level=12, itype=12, magical=1, name='Ring', iname='Jade Ring of Vim',
                 loc=5, iclass=3, curs=12, value=1000, ivalue=5600, misc=25, fr=25, lr=25, mr=25, vit=13,
                 prepower=11, sufpower=25, vmult1=3, vmult2=4, idx=151)

HEALING = dict(seed=(0xC8, 0x01, 0x90, 0x7F), level=1, itype=0, name='Potion of Healing', loc=7, iclass=3, curs=32,
               value=50, misc=3, idx=24)


def write(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    write('Short Sword.itm', ITM_HEADER + record(SHORT_SWORD))
    write("King's Long Sword of the Fox.hif", HIF_HEADER + record(KINGS_SWORD, hellfire=True))
    write('Jade Ring of Vim.mif', b'MIF' + b'\0' * 23 + record(JADE_RING))
    write('Potion of Healing.die', record(HEALING))
