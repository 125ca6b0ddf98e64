#include "common/ReportLayout.h"

#include <algorithm>

namespace jxc {

namespace {

bool isChinese(QChar ch) { return ch.unicode() >= 0x2E80; }

bool closesWord(QChar ch) {
    static const QString closing = QStringLiteral("，。、：；！？）》」』】”’");
    return closing.contains(ch);
}

bool opensWord(QChar ch) {
    static const QString opening = QStringLiteral("（《「『【“‘");
    return opening.contains(ch);
}

struct Word {
    QString text;
    bool blankBefore = false;  // blanks separate it from the word before
};

std::vector<Word> wordsOf(const QString& text) {
    std::vector<Word> words;
    if (looksNumeric(text.trimmed())) {
        words.push_back({text.trimmed(), false});
        return words;
    }
    QString run;
    bool blank = false;
    const auto flush = [&] {
        if (!run.isEmpty()) {
            words.push_back({run, blank && !words.empty()});
            blank = false;
        }
        run.clear();
    };
    // What the run ends with: a Chinese character that stands alone, one
    // that follows Latin ("6片" in "50mg*6片*2板", which goes on), Latin, an
    // opening bracket.
    enum class Last { None, Alone, Glued, Latin, Open } last = Last::None;
    for (QChar ch : text) {
        if (ch.isSpace()) {
            flush();
            blank = true;
            last = Last::None;
        } else if (closesWord(ch)) {
            if (!run.isEmpty())
                run += ch;
            else if (!blank && !words.empty())
                words.back().text += ch;
            else
                run = ch;
            last = Last::Alone;
        } else if (opensWord(ch)) {
            flush();
            run = ch;
            last = Last::Open;
        } else if (isChinese(ch)) {
            if (last == Last::Latin) {
                run += ch;
                last = Last::Glued;
            } else {
                if (last != Last::Open)
                    flush();
                run += ch;
                last = Last::Alone;
            }
        } else {
            if (last == Last::Alone)
                flush();
            run += ch;
            last = Last::Latin;
        }
    }
    flush();
    return words;
}

}  // namespace

bool looksNumeric(QStringView text) {
    // [-+]? digits (. digits*)? or [-+]? . digits+, then % or 元 at most;
    // a final line break is let through. Only ASCII digits count. Written
    // out by hand: every cell of a long report's number columns is asked.
    const auto digit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype end = text.size();
    if (end > 0 && text[end - 1] == u'\n')
        --end;
    qsizetype i = 0;
    if (i < end && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype wholeStart = i;
    while (i < end && digit(i))
        ++i;
    const qsizetype whole = i - wholeStart;
    qsizetype fraction = 0;
    bool point = false;
    if (i < end && text[i] == u'.') {
        point = true;
        const qsizetype from = ++i;
        while (i < end && digit(i))
            ++i;
        fraction = i - from;
    }
    if (i < end && (text[i] == u'%' || text[i] == u'元'))
        ++i;
    if (i != end)
        return false;
    if (whole == 0)
        return point && fraction > 0;
    // A code with a leading zero ("0012") is no number; "0.5" is.
    return whole == 1 || text[wholeStart] != u'0';
}

QStringList unbreakableWords(const QString& text) {
    QStringList words;
    for (const Word& p : wordsOf(text))
        words << p.text;
    return words;
}

QStringList wrapText(const QString& text, double width, const TextMeasure& measure) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (measure(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const Word& p : wordsOf(paragraph)) {
            if (line.isEmpty()) {
                line = p.text;
                continue;
            }
            const QString longer = line + (p.blankBefore ? QStringLiteral(" ") : QString()) + p.text;
            if (measure(longer) <= width) {
                line = longer;
            } else {
                lines << line;
                line = p.text;
            }
        }
        lines << line;
    }
    return lines;
}

std::vector<double> fitWidths(const std::vector<double>& least, const std::vector<double>& natural,
                              const std::vector<bool>& grows, double pageWidth) {
    const size_t n = natural.size();
    double sumLeast = 0, sumNatural = 0;
    for (size_t i = 0; i < n; ++i) {
        sumLeast += least[i];
        sumNatural += natural[i];
    }
    std::vector<double> w(n, 0);
    if (n == 0 || sumNatural <= 0)
        return w;
    if (sumNatural <= pageWidth) {
        // Text columns take the spare width; numbers stay by their captions.
        double sumGrowing = 0;
        for (size_t i = 0; i < n; ++i)
            sumGrowing += grows[i] ? natural[i] : 0;
        for (size_t i = 0; i < n; ++i)
            w[i] = sumGrowing > 0 ? natural[i] + (grows[i] ? (pageWidth - sumNatural) * natural[i] / sumGrowing : 0)
                                  : natural[i] * pageWidth / sumNatural;
        return w;
    }
    if (sumLeast >= pageWidth)
        return least;
    // The widest columns are capped at one width; the cap is found by halving.
    const auto widthsAt = [&](double cap) {
        double total = 0;
        for (size_t i = 0; i < n; ++i) {
            w[i] = std::min(natural[i], std::max(cap, least[i]));
            total += w[i];
        }
        return total;
    };
    double lo = 0, hi = pageWidth;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (widthsAt(mid) > pageWidth ? hi : lo) = mid;
    }
    widthsAt(lo);
    // The little left over goes to the capped columns, which are the ones that wrap.
    double total = 0, capped = 0;
    for (size_t i = 0; i < n; ++i) {
        total += w[i];
        capped += w[i] < natural[i] ? w[i] : 0;
    }
    if (capped > 0)
        for (size_t i = 0; i < n; ++i)
            if (w[i] < natural[i])
                w[i] += (pageWidth - total) * w[i] / capped;
    return w;
}

namespace {

// The fit at one font size.
TableFit fitAt(const std::vector<double>& natural, const std::vector<double>& least, const std::vector<bool>& grows,
          double pageW, double pt) {
    const double scale = pt / kReportBasePt * kMeasureSlack;
    std::vector<double> nat(natural.size()), lst(least.size());
    double sumNat = 0, sumLeast = 0;
    for (size_t c = 0; c < natural.size(); ++c) {
        // A hair over the measure, so that a text just as wide as its room stays on its line.
        nat[c] = natural[c] * scale + 2 * kCellPadMm + 0.05;
        lst[c] = std::min(nat[c], least[c] * scale + 2 * kCellPadMm + 0.05);
        sumNat += nat[c];
        sumLeast += lst[c];
    }
    TableFit f;
    f.pt = pt;
    f.quality = sumNat <= pageW ? 3 : sumLeast <= pageW ? 2 : 0;
    f.widths = fitWidths(lst, nat, grows, pageW);
    if (f.quality == 0)  // the last resort: every column in proportion
        for (double& w : f.widths)
            w *= pageW / sumLeast;
    for (size_t c = 0; c < nat.size(); ++c)
        f.shortfall += std::max(0.0, nat[c] - f.widths[c]);
    return f;
}

}  // namespace

TableFit bestFit(const std::vector<double>& natural, const std::vector<double>& least, const std::vector<bool>& grows,
            double pageW) {
    for (double pt : {10.0, 9.0, 8.0})
        if (TableFit f = fitAt(natural, least, grows, pageW, pt); f.quality == 3)
            return f;
    for (double pt : {10.0, 9.0, 8.0})
        if (TableFit f = fitAt(natural, least, grows, pageW, pt); f.quality == 2)
            return f;
    for (double pt : {7.0, 6.0})
        if (TableFit f = fitAt(natural, least, grows, pageW, pt); f.quality >= 2) {
            f.quality = 1;
            return f;
        }
    return fitAt(natural, least, grows, pageW, 6.0);
}

bool betterFit(const TableFit& a, const TableFit& b) {
    if (a.quality != b.quality)
        return a.quality > b.quality;
    if (a.pt != b.pt)
        return a.pt > b.pt;
    return a.shortfall < b.shortfall - 0.5;
}


}  // namespace jxc
