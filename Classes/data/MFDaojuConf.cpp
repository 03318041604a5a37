/*
 * Builds one item from its table element. Only the texts picked by lanType are kept, so showing
 * another language means reading the table again.
 */
#include "MFDaojuConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFDaojuConf> MFDaojuConf::fromRecord(const JsonRead::ConfRecord& record, int lanType) {
    auto item = newConf<MFDaojuConf>();
    item->m_ID = record.getInt("ID");
    item->m_name = record.getLocalised("name", "enName", lanType);
    item->m_intro = record.getLocalised("intro", "enIntro", lanType);
    item->m_sellType = record.getInt("sellType");
    item->m_sellValue = record.getInt("sellValue");
    item->m_imgName = record.getText("imgName");
    return item;
}
