/*
 * Checks the icons made by ToolbarIcon(), which must draw them itself instead of taking them from
 * the desktop theme. The tests render icons to images and compare pixels: with a theme's colour,
 * with a scaled copy, and between asking for a pixmap and letting the icon paint itself. The theme
 * test has to stay the first slot, as Qt Test runs slots in the order of their declaration.
 */
#include "toolbar_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace cmq {
namespace {

// NoPicture is left out, since its icon is null and has no pixels to check. A picture added to the
// enum is tested only once it is listed here too.
constexpr std::array AllPictures{
    ToolbarPicture::New,      ToolbarPicture::Open, ToolbarPicture::Save,   ToolbarPicture::Add,
    ToolbarPicture::Remove,   ToolbarPicture::Edit, ToolbarPicture::Wizard, ToolbarPicture::Play,
    ToolbarPicture::Generate, ToolbarPicture::Stop,
};

// The names a desktop theme would know the ten pictures by.
constexpr const char* ThemeNames[] = {
    "document-new",  "document-open",       "document-save", "list-add",
    "list-remove",   "document-edit",       "tools-wizard",  "media-playback-start",
    "text-x-script", "media-playback-stop",
};

const QColor ThemeColor(255, 0, 255);

// A theme that has every picture, each a plain magenta square.
void WriteTheme(const QString& root) {
    // Must agree with the directory named in index.theme below, or Qt does not find the squares.
    const QString folder = root + QStringLiteral("/cmqtest/24x24/actions");
    QVERIFY(QDir().mkpath(folder));
    // Closed when the function returns, so the index is complete before the caller turns to the
    // theme.
    QFile index(root + QStringLiteral("/cmqtest/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=cmqtest\nDirectories=24x24/actions\n\n"
                "[24x24/actions]\nSize=24\nType=Fixed\n");
    QImage square(24, 24, QImage::Format_ARGB32);
    square.fill(ThemeColor);
    for (const char* name : ThemeNames) {
        QVERIFY(square.save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")));
    }
}

// Tells a drawn picture from an empty pixmap of the right size; an image without pixels gives
// false.
bool HasOpaquePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class ToolbarPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    // First, before anything else could have asked for a picture.
    void aThemeWithEveryPictureIsNotUsed() {
        QTemporaryDir root;
        WriteTheme(root.path());
        QIcon::setThemeSearchPaths({root.path()});
        QIcon::setThemeName(QStringLiteral("cmqtest"));
        // Shows that Qt does find the test theme; otherwise the loop below would pass without
        // proving anything.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("document-new")).isNull());
        for (ToolbarPicture picture : AllPictures) {
            const QImage image = ToolbarIcon(picture).pixmap(QSize(24, 24)).toImage();
            // A theme square is magenta right into its corner, so one pixel is enough to know it.
            QVERIFY(image.pixelColor(0, 0) != ThemeColor);
        }
    }

    void drawnSharpAtTheSizeAndRatioAsked_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("16 at 1x") << 16 << 1.0;
        QTest::newRow("24 at 1x") << 24 << 1.0;
        QTest::newRow("24 at 1.5x") << 24 << 1.5;
        QTest::newRow("24 at 2x") << 24 << 2.0;
        QTest::newRow("48 at 2x") << 48 << 2.0;
        QTest::newRow("32 at 3x") << 32 << 3.0;
    }

    // Each device pixel is drawn, not stretched from a smaller picture.
    void drawnSharpAtTheSizeAndRatioAsked() {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        // The side in device pixels: 24 at 1.5 gives 36, and 32 at 3 gives 96.
        const int pixels = qRound(side * ratio);
        for (ToolbarPicture picture : AllPictures) {
            const QPixmap pixmap = ToolbarIcon(picture).pixmap(QSize(side, side), ratio);
            QCOMPARE(pixmap.size(), QSize(pixels, pixels));
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            QVERIFY(HasOpaquePixel(pixmap.toImage()));
        }
    }

    void theSamePictureAtTwiceTheRatioIsNotAScaledCopy() {
        const QIcon icon = ToolbarIcon(ToolbarPicture::Wizard);
        const QImage single = icon.pixmap(QSize(24, 24), 1.0).toImage();
        const QImage twice = icon.pixmap(QSize(24, 24), 2.0).toImage();
        // Both images are 48 pixels square, so their size cannot be what differs.
        QVERIFY(twice.convertToFormat(single.format()) !=
                single.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // A style that paints the icon itself gets the same device pixels as one that asks for them.
    void paintedOnATwiceRatioDeviceAsItsTwicePixmap() {
        const QIcon icon = ToolbarIcon(ToolbarPicture::Open);
        QImage target(48, 48, QImage::Format_ARGB32_Premultiplied);
        // At ratio 2 the 48 device pixels make 24 by 24 units for the painter, which is the
        // rectangle painted below.
        target.setDevicePixelRatio(2.0);
        target.fill(Qt::transparent);
        {
            // The inner block ends the painter before the target is compared.
            QPainter painter(&target);
            icon.paint(&painter, QRect(0, 0, 24, 24));
        }
        // Brought to the format of the target, so that the comparison is about the pixels.
        const QImage expected = icon.pixmap(QSize(24, 24), 2.0)
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(target, expected);
    }

    void aDisabledButtonShowsAFadedPicture() {
        const QIcon icon = ToolbarIcon(ToolbarPicture::Add);
        QVERIFY(icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage() !=
                icon.pixmap(QSize(24, 24), QIcon::Normal).toImage());
    }

    void noPictureIsANullIcon() { QVERIFY(ToolbarIcon(ToolbarPicture::NoPicture).isNull()); }
};

} // namespace cmq

QTEST_MAIN(cmq::ToolbarPicturesTest)
#include "toolbar_pictures_test.moc"
