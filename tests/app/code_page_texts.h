// Texts of each code page the window tests run under, as that code page encodes them: the test
// programs pick the row of the system's ANSI code page, so that one build checks the window
// under 936, 932, 949, 950 and 1252.
#pragma once

#include <windows.h>

#include <vector>

namespace dorvane::app {

// Two texts compared, and the captions the labels must get: the given bytes, then spaces only.
struct CaptionCase {
  const char* test_name;
  const char* first;
  const char* second;
  const char* caption1;
  const char* caption2;
};

// Two texts whose overlay is held against the screen, pixel by pixel.
struct TextPairCase {
  const char* test_name;
  const char* first;
  const char* second;
};

struct CodePageTexts {
  UINT code_page;
  // Single-byte and double-byte characters with spaces between, painted alone.
  const char* cells;
  std::vector<CaptionCase> captions;
  std::vector<TextPairCase> pairs;
};

// A lead byte whose trail byte is an ASCII letter ("\x83" "A", "\x81" "A", "\xA7" "A") must be
// read as one character: the 'A' of the other text does not match it.
inline const std::vector<CodePageTexts>& AllCodePageTexts() {
  static const std::vector<CodePageTexts> texts = {
      {936,
       // 中 z 文
       "\xD6\xD0 z \xCE\xC4",
       {
           // 中文abc / 中文abd
           {"Ideographs",
            "\xD6\xD0\xCE\xC4"
            "abc",
            "\xD6\xD0\xCE\xC4"
            "abd",
            "      c", "      d"},
           {"AsciiTrailByte",
            "\x81"
            "ABCxyz",
            "ABCxyz",
            "\x81"
            "A     ",
            "A     "},
       },
       {
           // 中文 对比 测试/测验, 你好世界
           {"IdeographsDiffer",
            "\xD6\xD0\xCE\xC4"
            "abc\xB6\xD4\xB1\xC8\xB2\xE2\xCA\xD4xyz",
            "\xD6\xD0\xCE\xC4"
            "abd\xB6\xD4\xB1\xC8\xB2\xE2\xD1\xE9xyz"},
           {"MixedWidths", "id=12345&name=\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7&page=7",
            "id=12945&name=\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7&page=8"},
           {"AllIdeographs", "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\xD6\xD0\xCE\xC4",
            "\xC4\xE3\xBA\xC3\xB6\xD4\xB1\xC8\xD6\xD0\xCE\xC4"},
       }},
      {932,
       // 漢 z あ
       "\x8A\xBF z \x82\xA0",
       {
           // ｱｲｳｴ / ｱｲｳｵ: half-width katakana are one byte each
           {"HalfWidthKatakana", "\xB1\xB2\xB3\xB4", "\xB1\xB2\xB3\xB5", "   \xB4", "   \xB5"},
           // アBCxyz / ABCxyz
           {"AsciiTrailByte",
            "\x83"
            "ABCxyz",
            "ABCxyz",
            "\x83"
            "A     ",
            "A     "},
           // 日本ｱｲｳ / 日本ｱｲｴ
           {"KanjiThenHalfWidth", "\x93\xFA\x96{\xB1\xB2\xB3", "\x93\xFA\x96{\xB1\xB2\xB4",
            "      \xB3", "      \xB4"},
       },
       {
           // 東京abc日本あいう / 東京abd日本アイウ
           {"KanjiAndKana",
            "\x93\x8C\x8B\x9E"
            "abc\x93\xFA\x96{\x82\xA0\x82\xA2\x82\xA4",
            "\x93\x8C\x8B\x9E"
            "abd\x93\xFA\x96{\x83"
            "A\x83"
            "C\x83"
            "E"},
           // 漢字
           {"MixedWidths", "id=12345&name=\x8A\xBF\x8E\x9A&page=7",
            "id=12945&name=\x8A\xBF\x8E\x9A&page=8"},
       }},
      {949,
       // 한 z 글
       "\xC7\xD1 z \xB1\xDB",
       {
           // 한글abc / 한국abc
           {"Hangul",
            "\xC7\xD1\xB1\xDB"
            "abc",
            "\xC7\xD1\xB1\xB9"
            "abc",
            "\xC7\xD1\xB1\xDB   ", "\xC7\xD1\xB1\xB9   "},
           // 갂BCxyz / ABCxyz
           {"AsciiTrailByte",
            "\x81"
            "ABCxyz",
            "ABCxyz",
            "\x81"
            "A     ",
            "A     "},
       },
       {
           // 서울abc한글가나다 / 서울abd한국가나다
           {"Hangul",
            "\xBC\xAD\xBF\xEF"
            "abc\xC7\xD1\xB1\xDB\xB0\xA1\xB3\xAA\xB4\xD9",
            "\xBC\xAD\xBF\xEF"
            "abd\xC7\xD1\xB1\xB9\xB0\xA1\xB3\xAA\xB4\xD9"},
           // 부산
           {"MixedWidths", "id=12345&name=\xBA\xCE\xBB\xEA&page=7",
            "id=12945&name=\xBA\xCE\xBB\xEA&page=8"},
       }},
      {950,
       // 中 z 文
       "\xA4\xA4 z \xA4\xE5",
       {
           // 中文字典abc / 中文字體abc
           {"Hanzi",
            "\xA4\xA4\xA4\xE5\xA6r\xA8\xE5"
            "abc",
            "\xA4\xA4\xA4\xE5\xA6r\xC5\xE9"
            "abc",
            "      \xA8\xE5   ", "      \xC5\xE9   "},
           // 你BCxyz / ABCxyz
           {"AsciiTrailByte",
            "\xA7"
            "ABCxyz",
            "ABCxyz",
            "\xA7"
            "A     ",
            "A     "},
       },
       {
           // 台北abc中文字典 / 台北abd中文字體
           {"Hanzi", "\xA5x\xA5_abc\xA4\xA4\xA4\xE5\xA6r\xA8\xE5",
            "\xA5x\xA5_abd\xA4\xA4\xA4\xE5\xA6r\xC5\xE9"},
           // 高雄
           {"MixedWidths", "id=12345&name=\xB0\xAA\xB6\xAF&page=7",
            "id=12945&name=\xB0\xAA\xB6\xAF&page=8"},
       }},
      {1252,
       // é z ñ
       "\xE9 z \xF1",
       {
           // caféxyz / cafèxyz: an accented letter is one byte, not a lead byte
           {"AccentedLetter", "caf\xE9xyz", "caf\xE8xyz", "   \xE9   ", "   \xE8   "},
           // üñçab / üñçac
           {"UpperHalfRun",
            "\xFC\xF1\xE7"
            "ab",
            "\xFC\xF1\xE7"
            "ac",
            "    b", "    c"},
       },
       {
           // café crème brûlée / cafè crème brûlée
           {"AccentedLetters",
            "caf\xE9 cr\xE8me br\xFBl\xE9"
            "e id=12345",
            "caf\xE8 cr\xE8me br\xFBl\xE9"
            "e id=12945"},
           // Ärger über Öl / Ärger über Äl
           {"UpperHalf",
            "\xC4rger \xFC"
            "ber \xD6l: 7",
            "\xC4rger \xFC"
            "ber \xC4l: 8"},
       }},
  };
  return texts;
}

// The row of the system's ANSI code page; null when the tests hold none for it.
inline const CodePageTexts* TextsOfThisCodePage() {
  for (const CodePageTexts& texts : AllCodePageTexts()) {
    if (texts.code_page == GetACP()) return &texts;
  }
  return nullptr;
}

}  // namespace dorvane::app
