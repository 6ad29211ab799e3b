#pragma once
// TypingText: a text that types itself out, one more character every 0.05 s.

#include <cstddef>

#include "engine/Ludora_Text.h"

class TypingText : public Ludora::Text {
    LUD_CLASS(TypingText)
public:
    static constexpr float kInterval = 0.05f;

    TypingText() = default;
    // Starts empty and types text out.
    TypingText(const Core::String& text, const Core::String& fontPath);
    TypingText(const TypingText& other) = default;

    TypingText* Clone() const override;
    void Update(float dt) override;

    // Starts typing text from its first character.
    void SetFullText(const Core::String& text);
    const Core::String& GetFullText() const { return m_fullText; }
    bool IsDone() const { return m_shown >= m_fullText.size(); }

private:
    Core::String m_fullText;
    size_t m_shown = 0;
    float m_timer = 0.0f;
};
