/*
 * Turns each full interval of elapsed time into one more character of the stored text and passes
 * the visible prefix on only when it grew.
 */
#include "game/levels/logic/Wendle_TypingText.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(TypingText, "TypingText");
WENDLE_TEXT_CLASS(TypingText, "TypingText");

TypingText::TypingText(const Core::String& text, const Core::String& fontPath)
    : Ludora::Text(Core::String(), fontPath), m_fullText(text) {}

TypingText* TypingText::Clone() const {
    return LUD_NEW TypingText(*this);
}

void TypingText::SetFullText(const Core::String& text) {
    m_fullText = text;
    m_shown = 0;
    m_timer = 0.0f;
    SetText(Core::String());
}

void TypingText::Update(float dt) {
    m_timer += dt;
    const size_t before = m_shown;
    // A frame of 0.12 s shows two characters and carries about 0.02 s over.
    while (m_timer >= kInterval && !IsDone()) {
        ++m_shown;
        m_timer -= kInterval;
    }
    if (m_shown != before) SetText(m_fullText.substr(0, m_shown));
}
