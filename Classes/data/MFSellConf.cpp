/*
 * Builds one shop offer. Both arrays keep their own lengths: with 4 amounts and 3 prices,
 * packCount() gives 3.
 */
#include "MFSellConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFSellConf> MFSellConf::fromRecord(const JsonRead::ConfRecord& record) {
    auto offer = newConf<MFSellConf>();
    offer->m_ID = record.getInt("ID");
    if (auto num = record.getIntArray("num")) offer->m_num = std::move(*num);
    offer->m_sellType = record.getInt("sellType");
    if (auto prices = record.getIntArray("sellValueNum")) offer->m_sellValueNum = std::move(*prices);
    return offer;
}
