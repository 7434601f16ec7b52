// The price file "price.cfg": a private-profile file whose general settings and schemes are
// fixed-size records stored as profile structures.
//
// (1) Counts are decimal with a default of 0; keys beyond a count are never read. A count that
//     is negative, above kMaxPriceFileCount or above what the file can hold (the keys of its
//     section; for the schemes, the sections of the file) is damaged: it is reported with the
//     file and the key and reads as 0.
// (2) A record that is absent, of the wrong length, not hexadecimal or with a wrong checksum
//     reads as all zero; a scheme whose "General" record is damaged keeps its items.
// (3) Text slots are read up to their first NUL and never beyond their size less one byte, so
//     a slot without a NUL cannot run into the next field. A slot that is not GBK text makes
//     its record damaged.
// (4) Reading never fails: a missing file is an empty tariff.
// (5) The file is parsed once and kept until it changes, so a load (the general settings, the
//     count and every scheme) reads it once; a write sets all its keys in one rewrite.
#pragma once

#include <string>

#include "PriceTariff.h"

// Far above any cafe's list; guards against a damaged count that would make millions of items.
inline constexpr int kMaxPriceFileCount = 32767;

PriceTariff ReadPriceFile(const std::string& path);
// The general settings only ([General] "General" and "Advance"); Schemes stays empty.
PriceTariff ReadPriceGeneral(const std::string& path);
// The scheme of section "Scheme<index>".
PriceSchemeData ReadPriceScheme(const std::string& path, long index);
// The number of schemes [SchemeCount] "SchemeCount" announces, damaged counts read as 0.
long ReadPriceSchemeCount(const std::string& path);

// Writes the whole file in the order the price page writes it; keys left beyond the new counts
// stay and are never read. False when a value could not be written (a text without a GBK code,
// a file that cannot be replaced); what was written before stays.
bool WritePriceFile(const PriceTariff& tariff, const std::string& path);
// [General] "General" and "Advance", and [SchemeCount] with the count given.
bool WritePriceGeneral(const PriceTariff& tariff, long schemeCount, const std::string& path);
// One scheme's section "Scheme<index>".
bool WritePriceScheme(const PriceSchemeData& scheme, long index, const std::string& path);
