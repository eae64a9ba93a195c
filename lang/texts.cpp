/*
 * Holds every user-visible text of the program in three languages in one compile-time table,
 * indexed by TextId. Rows are written through ROW, which also records each identifier's name. Two
 * static assertions fail the build unless the table has exactly one row per TextId and each row
 * sits at its identifier's position. That lets text look a row up by plain indexing. A missing
 * translation falls back to English. countedText picks between singular and plural rows, and
 * textList splits tab-separated texts into lists.
 */
#include "texts.h"

#include <cstddef>

namespace lang {
namespace {

// One table row: an identifier, its spelled name, and the UTF-8 text for each edition.
struct Row
{
    // Stored only so rowsInOrder can check each row against its position; lookups index by
    // position.
    TextId id;
    // Filled by the macro from the identifier itself; textIdName returns it.
    const char* name;
    // Never null in any row; it is the text for English and the fallback for the other editions.
    const char* english;
    const char* german;  // nullptr: the English text
    const char* turkish; // nullptr: the English text
};

// #id turns the identifier into its own name string, so the name can never drift from the
// enumerator. The braces make each use an aggregate initialiser for Row.
#define ROW(id, en, de, tr)                                                                        \
    {                                                                                              \
        id, #id, en, de, tr                                                                        \
    }

// Texts are UTF-8. The order of the rows is the order of TextId.
constexpr Row table[] = {
    ROW(TXT_MAIN_TITLE, "METER", nullptr, nullptr),
    ROW(TXT_TOOLBAR_TITLE, "Hot Wire Anemometer", "Hitzdrahtanemometer", "Kızgın Tel Anemometre"),
    ROW(TXT_BTN_EXPORT, "EXPORT", "Exportieren", "Veri aktarma"),
    ROW(TXT_BTN_SAVEAS, "SAVE AS", "Speichern als", "...olarak kaydet"),
    ROW(TXT_BTN_PRINT, "PRINT", "Drucken", "Baskı"),
    ROW(TXT_TIP_EXPORT, "export to *.xls", nullptr, nullptr),
    ROW(TXT_TIP_SAVEAS, " save data as file ", nullptr, nullptr),
    ROW(TXT_TIP_PRINT, "print data or graph", nullptr, nullptr),
    ROW(TXT_TIP_MIN, "mini", nullptr, nullptr),
    ROW(TXT_TIP_CLOSE, "close", nullptr, nullptr),
    ROW(TXT_STATUS_VELOCITY, "VELOCITY", "Geschwindigkeit", "Hız"),
    ROW(TXT_STATUS_TEMPERATURE, "TEMPERATURE", "Temperatur", "Sıcaklık"),
    ROW(TXT_STATUS_FLOW, "FLOW", "Volumenstrom", "Akış"),
    ROW(TXT_STATUS_AREA, "AREA", "Strömungsquerschnitt", "Alan"),
    ROW(TXT_STATUS_MAXIMUM, "MAXIMUM", "MAXIMUM", "Maksimum"),
    ROW(TXT_STATUS_MINIMUM, "MINIMUM", "MINIMUM", "Minimum"),
    ROW(TXT_STATUS_UNIT, "UNIT", "Einheit", "Birim"),
    ROW(TXT_GRAPH_TITLE, "Real-Time Graph", "Echtzeit-Graphik", "Gerçek Zamanlı Grafik"),
    ROW(TXT_GRAPH_RANGE, "Range:", "Messbereich:", "Ölçüm aralığı"),
    ROW(TXT_GRAPH_START_TIME, "Start Time:", "Startzeit:", "Başlangıç zamanı"),
    ROW(TXT_GRAPH_COUNT, "DataNo.", "Anzahl Daten", "Veri sayısı"),
    ROW(TXT_MSG_TITLE, "meter", "Meter", "DEBİ"),
    ROW(TXT_REGISTRY_ERROR, "RegOpenKey error!", "RegOpenKey fehler!", "RegOpenKey hata!"),
    ROW(TXT_NO_COM_PORT,
        "No com-port! Please check out the line-connection and the device-driver-installation!",
        "Kein COM-Port vorhanden! Prüfen Sie die Kabelverbindungen und Gerätetreiber!",
        "Com-port bulunamadı! Lütfen hat bağlantısı ve aygıt sürücüsü kurulumu kontrol edin!"),
    ROW(TXT_PRINT_TITLE, "METER", "Meter", "DEBİ"),
    ROW(TXT_PRINT_ERROR, "Printer error!", "Druckfehler!", "Yazıcı hatası!"),
    ROW(TXT_EXPORT_DIALOG_TITLE, "Export to CSV", "Als CSV exportieren", "CSV olarak dışa aktar"),
    ROW(TXT_EXPORT_FILTER, "csv files (*.csv)|*.csv", nullptr, nullptr),
    ROW(TXT_REPORT_FILTER, "text files (*.txt)|*.txt", nullptr, nullptr),
    ROW(TXT_REPORT_TITLE, "Samples Report", "Beispiel Report", "Rapor örnekleri"),
    ROW(TXT_REPORT_HEADER,
        "NO.   DATE   TIME   VELOCITY(m/s)   TEMPERATURE(C)   FLOW(CMM)   AREA(m2)",
        "Nr.   Datum   Zeit   Geschwindigkeit   Temperatur   Volumenstrom (CMM)   "
        "Strömungsquerschnitt (m²)",
        "NO.   TARİH   ZAMAN   HIZ(m/s)    SICAKLIK(C)     AKIŞ(CMM)     ALAN(m2)"),
    ROW(TXT_EXPORT_HEADER, "NO.\tDATE\tTIME\tVELOCITY(m/s)\tTEMPERATURE(C)\tFLOW(CMM)\tAREA(m2)",
        "Nr.\tDatum\tZeit\tGeschwindigkeit\tTemperatur\tVolumenstrom (CMM)\t"
        "Strömungsquerschnitt (m²)",
        "NO.\tTARİH\tZAMAN\tHIZ (m/s)\tSICAKLIK(C)\tAKIŞ(CMM)\tALAN(m2)"),
    ROW(TXT_ACC_KEY_SETUP, "Setup", "Einstellung", "Ayar"),
    ROW(TXT_ACC_KEY_UNIT_UP, "Unit up", "Einheit aufwärts", "Birim yukarı"),
    ROW(TXT_ACC_KEY_UNIT_DOWN, "Unit down", "Einheit abwärts", "Birim aşağı"),
    ROW(TXT_ACC_KEY_HOLD_ZERO, "Hold or zero", "Halten oder nullen", "Tut veya sıfırla"),
    ROW(TXT_ACC_KEY_FLOW_TEMP, "Flow or temperature", "Volumenstrom oder Temperatur",
        "Akış veya sıcaklık"),
    ROW(TXT_ACC_KEY_POWER, "Power on or off", "Ein- oder ausschalten", "Aç veya kapat"),
    ROW(TXT_ACC_EXPORT, "Export to CSV", "Als CSV exportieren", "CSV olarak dışa aktar"),
    ROW(TXT_ACC_SAVEAS, "Save report as text file", "Bericht als Textdatei speichern",
        "Raporu metin dosyası olarak kaydet"),
    ROW(TXT_ACC_PRINT, "Print graph", "Graphik drucken", "Grafiği yazdır"),
    ROW(TXT_ACC_MINIMISE, "Minimise", "Minimieren", "Simge durumuna küçült"),
    ROW(TXT_ACC_CLOSE, "Close", "Schließen", "Kapat"),
    ROW(TXT_ACC_VELOCITY, "Velocity", "Geschwindigkeit", "Hız"),
    ROW(TXT_ACC_TEMPERATURE, "Temperature", "Temperatur", "Sıcaklık"),
    ROW(TXT_ACC_FLOW, "Flow", "Volumenstrom", "Akış"),
    ROW(TXT_ACC_AREA, "Area", "Strömungsquerschnitt", "Alan"),
    ROW(TXT_ACC_MAXIMUM, "maximum", "Maximum", "en yüksek"),
    ROW(TXT_ACC_MINIMUM, "minimum", "Minimum", "en düşük"),
    ROW(TXT_ACC_UNIT, "unit", "Einheit", "birim"),
    ROW(TXT_ACC_FIELD, "%1 %2", "%1 %2", "%1, %2"),
    ROW(TXT_ACC_PLOTTED, "Drawn in the graph when ticked",
        "Wird in der Graphik gezeichnet, wenn angekreuzt", "İşaretliyken grafikte çizilir"),
    ROW(TXT_ACC_RANGE, "Range (value at the top of the graph)",
        "Messbereich (Wert am oberen Rand der Graphik)",
        "Ölçüm aralığı (grafiğin üst kenarındaki değer)"),
    ROW(TXT_ACC_START_TIME, "Start time", "Startzeit", "Başlangıç zamanı"),
    ROW(TXT_ACC_COUNT, "Number of samples", "Anzahl Daten", "Veri sayısı"),
    ROW(TXT_ACC_SCROLL, "Graph page", "Graphikseite", "Grafik sayfası"),
    ROW(TXT_ACC_GRAPH, "Real-time graph", "Echtzeit-Graphik", "Gerçek zamanlı grafik"),
    ROW(TXT_ACC_STATUS, "Recording status", "Aufzeichnungsstatus", "Kayıt durumu"),
    ROW(TXT_RANGE_REFUSED, "\"%1\" is not a range. Choose one of: %2.",
        "„%1“ ist kein Messbereich. Wählen Sie einen von: %2.",
        "\"%1\" bir ölçüm aralığı değil. Şunlardan birini seçin: %2."),
    ROW(TXT_ACC_METER, "Meter display", "Anzeige des Messgeräts", "Cihaz göstergesi"),
    ROW(TXT_ACC_READ_VELOCITY, "velocity %1 %2", "Geschwindigkeit %1 %2", "hız %1 %2"),
    ROW(TXT_ACC_READ_TEMPERATURE, "temperature %1 %2", "Temperatur %1 %2", "sıcaklık %1 %2"),
    ROW(TXT_ACC_READ_FLOW, "flow %1 %2", "Volumenstrom %1 %2", "akış %1 %2"),
    ROW(TXT_ACC_READ_AREA, "area %1 m²", "Strömungsquerschnitt %1 m²", "alan %1 m²"),
    ROW(TXT_ACC_READ_AVERAGE, "average %1 %2, %3", "Mittelwert %1 %2, %3", "ortalama %1 %2, %3"),
    ROW(TXT_ACC_READ_TIMES, "times %1", "mal %1", "çarpı %1"),
    ROW(TXT_ACC_READ_HOLD, "held", "gehalten", "tutuluyor"),
    ROW(TXT_ACC_READ_MAX, "maximum", "Maximum", "en yüksek"),
    ROW(TXT_ACC_READ_MIN, "minimum", "Minimum", "en düşük"),
    ROW(TXT_ACC_READ_OFFLINE, "meter off line", "Messgerät nicht verbunden", "cihaz bağlı değil"),
    ROW(TXT_ACC_READ_WAITING, "waiting for the meter", "warte auf das Messgerät",
        "cihaz bekleniyor"),
    ROW(TXT_ACC_GRAPH_EMPTY, "No samples drawn yet.", "Noch keine Messwerte gezeichnet.",
        "Henüz çizilmiş örnek yok."),
    ROW(TXT_ACC_GRAPH_VIEW, "Samples %1 to %2 of %3, from %4 to %5.",
        "Messwerte %1 bis %2 von %3, von %4 bis %5.",
        "%3 örnekten %1 ile %2 arası, %4 ile %5 arası."),
    ROW(TXT_ACC_GRAPH_CHANNELS, "Drawn: %1.", "Gezeichnet: %1.", "Çizilenler: %1."),
    ROW(TXT_ACC_GRAPH_NONE, "No channel drawn.", "Kein Kanal gezeichnet.",
        "Hiçbir kanal çizilmiyor."),
    ROW(TXT_ACC_GRAPH_LAST, "Last values: %1.", "Letzte Werte: %1.", "Son değerler: %1."),
    ROW(TXT_ACC_GRAPH_FULL_SCALE, "Top of the scale: %1.", "Skalenende: %1.", "Ölçek üstü: %1."),
    ROW(TXT_SAVE_QUESTION, "Do you want to save the existing graph data?",
        "Sollen die aktuellen daten gespeichert werden?",
        "Mevcut grafik verileri kaydetmek istiyormusunuz?"),
    ROW(TXT_REPORT_DIALOG_TITLE, "Save report", "Bericht speichern", "Raporu kaydet"),
    ROW(TXT_EXPORT_PROPOSED_NAME, "meter-data", "Messwerte", "olcum-verileri"),
    ROW(TXT_REPORT_PROPOSED_NAME, "meter-report", "Messbericht", "olcum-raporu"),
    ROW(TXT_NO_PRINTER,
        "No printer is set up on this computer.\nAdd one in the system's printer settings "
        "(Windows: Settings, Printers & scanners; Linux: the desktop's Printers settings or "
        "http://localhost:631), make it the default printer and press PRINT again.",
        "Auf diesem Computer ist kein Drucker eingerichtet.\nRichten Sie einen in den "
        "Druckereinstellungen des Systems ein (Windows: Einstellungen, Drucker & Scanner; Linux: "
        "die Druckereinstellungen der Arbeitsumgebung oder http://localhost:631), machen Sie ihn "
        "zum Standarddrucker und drücken Sie erneut auf Drucken.",
        "Bu bilgisayarda kurulu bir yazıcı yok.\nSistemin yazıcı ayarlarından bir yazıcı ekleyin "
        "(Windows: Ayarlar, Yazıcılar ve tarayıcılar; Linux: masaüstünün Yazıcılar ayarları veya "
        "http://localhost:631), onu varsayılan yazıcı yapın ve Baskı düğmesine yeniden basın."),
    ROW(TXT_ABOUT_TITLE, "About meter", "Über Meter", "DEBİ hakkında"),
    ROW(TXT_ABOUT_TEXT, "%1\nVersion %2, English edition\n\nPort in use: %3\nRecovery file: %4",
        "%1\nVersion %2, deutsche Ausgabe\n\nVerwendeter Port: %3\n"
        "Wiederherstellungsdatei: %4",
        "%1\nSürüm %2, Türkçe dil sürümü\n\nKullanılan port: %3\nKurtarma dosyası: %4"),
    ROW(TXT_ABOUT_NO_PORT, "none open", "keiner geöffnet", "açık port yok"),
    ROW(TXT_ABOUT_NO_RECOVERY_FILE, "none; the recording is kept in memory only",
        "keine; die Aufzeichnung wird nur im Speicher gehalten",
        "yok; ölçüm kaydı yalnızca bellekte tutuluyor"),
    ROW(TXT_TIP_PORT, "Port in use: %1", "Verwendeter Port: %1", "Kullanılan port: %1"),
    ROW(TXT_PORT_OPEN_ERROR, "The serial port %1 cannot be opened: %2",
        "Der serielle Port %1 kann nicht geöffnet werden: %2", "Seri port %1 açılamıyor: %2"),
    ROW(TXT_PORT_ACCESS_HINT,
        "Your user needs access to serial ports (for example membership of the dialout group).",
        "Ihr Benutzer braucht Zugriff auf serielle Ports (zum Beispiel über die Gruppe dialout).",
        "Kullanıcınızın seri portlara erişimi olmalı (örneğin dialout grubu üyeliği)."),
    ROW(TXT_PORT_IS_TERMINAL,
        "it is the terminal of another program (a shell or a login). Name the meter's own port "
        "in METER_PORT.",
        "er ist das Terminal eines anderen Programms (einer Shell oder Anmeldung). Geben Sie in "
        "METER_PORT den Port des Messgeräts an.",
        "başka bir programın (bir kabuk ya da oturum) terminali. METER_PORT içinde ölçüm "
        "cihazının kendi portunu belirtin."),
    ROW(TXT_FILE_WRITE_ERROR,
        "The file %1 could not be written: %2\nNo measured data were lost; please choose "
        "another place.",
        "Die Datei %1 konnte nicht geschrieben werden: %2\nEs sind keine Messdaten verloren; "
        "bitte wählen Sie einen anderen Ort.",
        "%1 dosyası yazılamadı: %2\nHiçbir ölçüm verisi kaybolmadı; lütfen başka bir yer seçin."),
    ROW(TXT_FILE_NOT_A_FILE,
        "%1 is not a file but a pipe or socket, which cannot be saved onto.\nNo measured data "
        "were lost; please choose another place.",
        "%1 ist keine Datei, sondern eine Pipe oder ein Socket, und kann nicht beschrieben "
        "werden.\nEs sind keine Messdaten verloren; bitte wählen Sie einen anderen Ort.",
        "%1 bir dosya değil, bir boru ya da soket; üzerine kaydedilemez.\nHiçbir ölçüm verisi "
        "kaybolmadı; lütfen başka bir yer seçin."),
    ROW(TXT_STORE_FULL, "Recording stopped at %1 samples. Please save the data now.",
        "Aufzeichnung bei %1 Messwerten beendet. Bitte speichern Sie die Daten jetzt.",
        "Kayıt %1 örnekte durdu. Lütfen verileri şimdi kaydedin."),
    ROW(TXT_UNPROVEN_FRAMES, "Since the start %1 frames could not be proven whole: not recorded.",
        "Seit dem Start %1 Datenpakete nicht sicher vollständig: nicht aufgezeichnet.",
        "Başlangıçtan beri %1 veri paketi eksiksiz doğrulanamadı: kaydedilmedi."),
    ROW(TXT_UNPROVEN_FRAMES_ONE,
        "Since the start %1 frame could not be proven whole: not recorded.",
        "Seit dem Start %1 Datenpaket nicht sicher vollständig: nicht aufgezeichnet.",
        "Başlangıçtan beri %1 veri paketi eksiksiz doğrulanamadı: kaydedilmedi."),
    ROW(TXT_UNPROVEN_FRAMES_TIP,
        "The meter's frames reached the program in pieces or late, as happens when the computer "
        "is very busy, so it could not be sure they were whole. It never records a frame it is "
        "not sure of: the recording has a gap at each. Started with "
        "QT_LOGGING_RULES=\"meter.link.debug=true\", the program logs when each came and every "
        "burst of bytes it threw away and why.",
        "Die Datenpakete des Messgeräts kamen in Teilen oder verspätet an, wie es bei einem stark "
        "ausgelasteten Computer vorkommt; daher war nicht sicher, dass sie vollständig sind. Das "
        "Programm zeichnet nie ein Datenpaket auf, dessen es nicht sicher ist: Die Aufzeichnung "
        "hat an diesen Stellen eine Lücke. Mit QT_LOGGING_RULES=\"meter.link.debug=true\" "
        "gestartet, protokolliert das Programm, wann jedes ankam, und jede verworfene Bytefolge "
        "mit dem Grund.",
        "Ölçüm cihazının veri paketleri programa parça parça ya da gecikmeli ulaştı; bu, "
        "bilgisayar çok yoğunken olur. Bu yüzden paketlerin eksiksiz olduğundan emin olunamadı. "
        "Program emin olmadığı hiçbir paketi kaydetmez: kayıtta bu yerlerde boşluk vardır. "
        "Program QT_LOGGING_RULES=\"meter.link.debug=true\" ile başlatılırsa her birinin ne "
        "zaman geldiğini ve attığı her bayt dizisini nedeniyle birlikte günlüğe yazar."),
    ROW(TXT_RECOVERY_QUESTION, "A recording of %1 samples from %2 %3 was not saved. Recover it?",
        "Eine Aufzeichnung von %1 Messwerten vom %2 %3 wurde nicht gespeichert. Soll sie "
        "wiederhergestellt werden?",
        "%2 %3 tarihinde başlayan %1 örneklik bir ölçüm kaydı kaydedilmedi. Kurtarılsın mı?"),
    ROW(TXT_RECOVERY_KEPT, "The recording was not recovered. It is kept in the file %1.",
        "Die Aufzeichnung wurde nicht wiederhergestellt. Sie bleibt in der Datei %1 erhalten.",
        "Ölçüm kaydı kurtarılmadı. %1 dosyasında saklanıyor."),
    ROW(TXT_RECOVERY_PARTLY_READ,
        "Only the first %1 samples of the recording could be read. The whole file is kept as %2.",
        "Nur die ersten %1 Messwerte der Aufzeichnung konnten gelesen werden. Die ganze Datei "
        "bleibt als %2 erhalten.",
        "Ölçüm kaydının yalnızca ilk %1 örneği okunabildi. Dosyanın tamamı %2 olarak "
        "saklanıyor."),
    ROW(TXT_RECOVERY_OTHER_KIND,
        "The file %1 is not a recording of this program. It was left as it is.",
        "Die Datei %1 ist keine Aufzeichnung dieses Programms. Sie wurde nicht verändert.",
        "%1 dosyası bu programın bir ölçüm kaydı değil. Dosyaya dokunulmadı."),
    ROW(TXT_RECOVERY_UNREADABLE, "The file %1 could not be read: %2\nIt was left as it is.",
        "Die Datei %1 konnte nicht gelesen werden: %2\nSie wurde nicht verändert.",
        "%1 dosyası okunamadı: %2\nDosyaya dokunulmadı."),
    ROW(TXT_RECOVERY_NOT_RENAMED,
        "The file %1 could not be renamed: %2\nIt was left as it is and will be offered again at "
        "the next start.",
        "Die Datei %1 konnte nicht umbenannt werden: %2\nSie wurde nicht verändert und wird beim "
        "nächsten Start wieder angeboten.",
        "%1 dosyasının adı değiştirilemedi: %2\nDosyaya dokunulmadı; program bir sonraki "
        "açılışta yeniden soracak."),
    ROW(TXT_RECOVERY_UNPROTECTED, "The recording is no longer protected against loss: %1",
        "Die Aufzeichnung ist nicht mehr gegen Verlust gesichert: %1",
        "Ölçüm kaydı artık kayba karşı korunmuyor: %1"),
    ROW(TXT_RECOVERY_NO_FILE, "no recovery file can be kept in %1",
        "in %1 kann keine Wiederherstellungsdatei angelegt werden",
        "%1 klasöründe kurtarma dosyası oluşturulamıyor"),
    ROW(TXT_RECOVERY_BEHIND,
        "The disk is slow: the newest samples wait in memory for the recovery file.",
        "Der Datenträger ist langsam: Die neuesten Messwerte warten im Speicher auf die "
        "Wiederherstellungsdatei.",
        "Disk yavaş: en yeni örnekler kurtarma dosyası için bellekte bekliyor."),
    ROW(TXT_RECOVERY_QUESTION_ONE, "A recording of %1 sample from %2 %3 was not saved. Recover it?",
        "Eine Aufzeichnung von %1 Messwert vom %2 %3 wurde nicht gespeichert. Soll sie "
        "wiederhergestellt werden?",
        "%2 %3 tarihinde başlayan %1 örneklik bir ölçüm kaydı kaydedilmedi. Kurtarılsın mı?"),
    ROW(TXT_RECOVERY_PARTLY_READ_ONE,
        "Only %1 sample of the recording could be read. The whole file is kept as %2.",
        "Nur %1 Messwert der Aufzeichnung konnte gelesen werden. Die ganze Datei bleibt als %2 "
        "erhalten.",
        "Ölçüm kaydının yalnızca ilk %1 örneği okunabildi. Dosyanın tamamı %2 olarak "
        "saklanıyor."),
    ROW(TXT_RECOVERY_LINES_LEFT_OUT,
        "%1 lines after these samples could not be read; they stay in the file.",
        "%1 Zeilen nach diesen Messwerten konnten nicht gelesen werden; sie bleiben in der Datei.",
        "Bu örneklerden sonraki %1 satır okunamadı; dosyada kalıyorlar."),
    ROW(TXT_RECOVERY_LINES_LEFT_OUT_ONE,
        "%1 line after these samples could not be read; it stays in the file.",
        "%1 Zeile nach diesen Messwerten konnte nicht gelesen werden; sie bleibt in der Datei.",
        "Bu örneklerden sonraki %1 satır okunamadı; dosyada kalıyor."),
    ROW(TXT_RECOVERY_LOCKED_ELSEWHERE,
        "The program on the computer %1 holds this file, so the recording cannot be carried on "
        "in it; the file is kept as it is.",
        "Das Programm auf dem Computer %1 hält diese Datei, deshalb kann die Aufzeichnung nicht "
        "darin fortgesetzt werden; die Datei bleibt unverändert.",
        "Bu dosyayı %1 bilgisayarındaki program tutuyor; bu yüzden ölçüm kaydı bu dosyada "
        "sürdürülemez. Dosyaya dokunulmuyor."),
    ROW(TXT_RECOVERY_READ_ONLY,
        "The folder %1 cannot be written, so the recording cannot be carried on in its file; the "
        "file is kept as it is.",
        "In den Ordner %1 kann nicht geschrieben werden, deshalb kann die Aufzeichnung nicht in "
        "ihrer Datei fortgesetzt werden; die Datei bleibt unverändert.",
        "%1 klasörüne yazılamıyor; bu yüzden ölçüm kaydı kendi dosyasında sürdürülemez. "
        "Dosyaya dokunulmuyor."),
    ROW(TXT_RECOVERY_LOCK_NOT_READ,
        "The lock file %1 beside it is not one this program can read, so the recording cannot be "
        "carried on in its file; both files are kept as they are.",
        "Die Sperrdatei %1 daneben kann dieses Programm nicht lesen, deshalb kann die "
        "Aufzeichnung nicht in ihrer Datei fortgesetzt werden; beide Dateien bleiben unverändert.",
        "Yanındaki %1 kilit dosyası bu programın okuyabileceği bir kilit değil; bu yüzden ölçüm "
        "kaydı kendi dosyasında sürdürülemez. İki dosyaya da dokunulmuyor."),
    ROW(TXT_RECOVERY_OTHER_NAMES,
        "This file has other names too (hard links) and may be a file of yours elsewhere, so the "
        "recording is not carried on in it; the file is kept as it is.",
        "Diese Datei hat noch weitere Namen (harte Links) und ist vielleicht eine Ihrer Dateien "
        "an anderer Stelle, deshalb wird die Aufzeichnung nicht darin fortgesetzt; die Datei "
        "bleibt unverändert.",
        "Bu dosyanın başka adları da var (sabit bağlantılar) ve başka bir yerdeki dosyalarınızdan "
        "biri olabilir; bu yüzden ölçüm kaydı bu dosyada sürdürülmüyor. Dosyaya dokunulmuyor."),
    ROW(TXT_RECOVERY_FOLDER_LINK,
        "the folder %1 is a link, which is not followed; no recovery file is kept there",
        "der Ordner %1 ist ein Link, dem nicht gefolgt wird; dort wird keine "
        "Wiederherstellungsdatei angelegt",
        "%1 klasörü bir bağlantı ve izlenmiyor; orada kurtarma dosyası tutulmuyor"),
    ROW(TXT_RECOVERY_FOLDER_FOREIGN,
        "the folder %1 belongs to another user; no recovery file is kept there",
        "der Ordner %1 gehört einem anderen Benutzer; dort wird keine Wiederherstellungsdatei "
        "angelegt",
        "%1 klasörü başka bir kullanıcıya ait; orada kurtarma dosyası tutulmuyor"),
    ROW(TXT_SAVE_ONTO_RECOVERY,
        "%1 is the file that keeps the recording safe while it is made. Nothing was saved; "
        "please choose another name or place.",
        "%1 ist die Datei, die die Aufzeichnung sichert, während sie entsteht. Es wurde nichts "
        "gespeichert; bitte wählen Sie einen anderen Namen oder Ort.",
        "%1, ölçüm kaydını sürerken koruyan dosyadır. Hiçbir şey kaydedilmedi; lütfen başka bir "
        "ad veya yer seçin."),
    ROW(TXT_RECOVERY_MORE_WAITING,
        "%1 more unsaved recordings are kept in %2. They will be offered when the program "
        "is next started.",
        "%1 weitere nicht gespeicherte Aufzeichnungen sind in %2 erhalten. Sie werden beim "
        "nächsten Start des Programms angeboten.",
        "%2 içinde kaydedilmemiş %1 ölçüm kaydı daha saklanıyor. Program bir sonraki "
        "açılışında bunları sunacak."),
    ROW(TXT_RECOVERY_MORE_WAITING_ONE,
        "%1 more unsaved recording is kept in %2. It will be offered when the program is next "
        "started.",
        "%1 weitere nicht gespeicherte Aufzeichnung ist in %2 erhalten. Sie wird beim nächsten "
        "Start des Programms angeboten.",
        "%2 içinde kaydedilmemiş %1 ölçüm kaydı daha saklanıyor. Program bir sonraki "
        "açılışında bunu sunacak."),
    ROW(TXT_RECOVERY_FURTHER,
        "Another recording of %1 samples from %2 %3 was not saved either. It is kept aside as a "
        "file of its own. Show it in a window of its own?",
        "Eine weitere Aufzeichnung von %1 Messwerten vom %2 %3 wurde ebenfalls nicht "
        "gespeichert. Sie wird als eigene Datei aufbewahrt. Soll sie in einem eigenen Fenster "
        "angezeigt werden?",
        "%2 %3 tarihinde başlayan %1 örneklik bir ölçüm kaydı daha kaydedilmedi. Ayrı bir dosya "
        "olarak saklanıyor. Kendi penceresinde gösterilsin mi?"),
    ROW(TXT_RECOVERY_FURTHER_ONE,
        "Another recording of %1 sample from %2 %3 was not saved either. It is kept aside as a "
        "file of its own. Show it in a window of its own?",
        "Eine weitere Aufzeichnung von %1 Messwert vom %2 %3 wurde ebenfalls nicht "
        "gespeichert. Sie wird als eigene Datei aufbewahrt. Soll sie in einem eigenen Fenster "
        "angezeigt werden?",
        "%2 %3 tarihinde başlayan %1 örneklik bir ölçüm kaydı daha kaydedilmedi. Ayrı bir dosya "
        "olarak saklanıyor. Kendi penceresinde gösterilsin mi?"),
    ROW(TXT_OPEN_VANISHED, "The file %1 is not there; it may have been moved or removed.",
        "Die Datei %1 ist nicht vorhanden; sie wurde vielleicht verschoben oder gelöscht.",
        "%1 dosyası bulunamadı; taşınmış ya da silinmiş olabilir."),
    ROW(TXT_OPEN_LINK, "%1 is a link. Links are not followed: please open the file it points to.",
        "%1 ist ein Link. Links wird nicht gefolgt: Bitte öffnen Sie die Datei, auf die er zeigt.",
        "%1 bir bağlantı. Bağlantılar izlenmez: lütfen gösterdiği dosyayı açın."),
    ROW(TXT_OPEN_FIFO, "%1 is a pipe (FIFO), not a file; it was not read.",
        "%1 ist eine Pipe (FIFO), keine Datei, und wurde nicht gelesen.",
        "%1 bir dosya değil, bir boru (FIFO); okunmadı."),
    ROW(TXT_OPEN_DEVICE, "%1 is a device, not a file; it was not read.",
        "%1 ist ein Gerät, keine Datei, und wurde nicht gelesen.",
        "%1 bir dosya değil, bir aygıt; okunmadı."),
    ROW(TXT_OPEN_FOLDER, "%1 is a folder, not a file.", "%1 ist ein Ordner, keine Datei.",
        "%1 bir dosya değil, bir klasör."),
    ROW(TXT_OPEN_OTHER_USER,
        "The file %1 belongs to another user. Only your own files are opened: please copy it "
        "to one of your folders first.",
        "Die Datei %1 gehört einem anderen Benutzer. Es werden nur Ihre eigenen Dateien "
        "geöffnet: Bitte kopieren Sie sie zuerst in einen Ihrer Ordner.",
        "%1 dosyası başka bir kullanıcıya ait. Yalnızca kendi dosyalarınız açılır: lütfen önce "
        "onu kendi klasörlerinizden birine kopyalayın."),
    ROW(TXT_OPEN_NOT_A_FILE, "%1 is not a regular file (a socket or the like); it was not read.",
        "%1 ist keine gewöhnliche Datei (sondern etwa ein Socket) und wurde nicht gelesen.",
        "%1 normal bir dosya değil (örneğin bir soket); okunmadı."),
    ROW(TXT_OPEN_UNREADABLE, "The file %1 could not be read: %2",
        "Die Datei %1 konnte nicht gelesen werden: %2", "%1 dosyası okunamadı: %2"),
    ROW(TXT_OPEN_TOO_LARGE,
        "The file %1 is larger than any recording of this program can be; it was not read.",
        "Die Datei %1 ist größer, als eine Aufzeichnung dieses Programms sein kann, und wurde "
        "nicht gelesen.",
        "%1 dosyası bu programın bir ölçüm kaydının olabileceğinden daha büyük; okunmadı."),
    ROW(TXT_OPEN_CHANGED,
        "The file %1 changed while it was read. Please open it again once the program writing "
        "it has finished.",
        "Die Datei %1 hat sich beim Lesen geändert. Bitte öffnen Sie sie erneut, sobald das "
        "Programm, das sie schreibt, fertig ist.",
        "%1 dosyası okunurken değişti. Lütfen onu yazan program işini bitirdiğinde dosyayı "
        "yeniden açın."),
    ROW(TXT_OPEN_NO_HEADER,
        "The file %1 is not a recording of this program: its first line is not the column "
        "header that EXPORT writes.",
        "Die Datei %1 ist keine Aufzeichnung dieses Programms: Ihre erste Zeile ist nicht die "
        "Spaltenüberschrift, die „Exportieren“ schreibt.",
        "%1 dosyası bu programın bir ölçüm kaydı değil: ilk satırı, \"Veri aktarma\" "
        "komutunun yazdığı sütun başlığı değil."),
    ROW(TXT_OPEN_BAD_LINE, "Line %2 of the file %1 is not the next sample of a recording.",
        "Zeile %2 der Datei %1 ist nicht der nächste Messwert einer Aufzeichnung.",
        "%1 dosyasının %2. satırı bir ölçüm kaydının sıradaki örneği değil."),
    ROW(TXT_OPEN_LINE_TOO_LONG,
        "Line %2 of the file %1 is longer than any line of a recording can be.",
        "Zeile %2 der Datei %1 ist länger, als eine Zeile einer Aufzeichnung sein kann.",
        "%1 dosyasının %2. satırı, bir ölçüm kaydının bir satırının olabileceğinden daha uzun."),
    ROW(TXT_OPEN_INVALID_BYTE,
        "Line %2 of the file %1 holds a byte that stands for no character in %3, the code page "
        "the file is written in.",
        "Zeile %2 der Datei %1 enthält ein Byte, das in %3, der Codepage der Datei, für kein "
        "Zeichen steht.",
        "%1 dosyasının %2. satırında, dosyanın yazıldığı %3 kod sayfasında hiçbir karaktere "
        "karşılık gelmeyen bir bayt var."),
    ROW(TXT_OPEN_LINE_CUT,
        "Line %2 of the file %1 breaks off before its end, as when a recording is cut off "
        "while it is written.",
        "Zeile %2 der Datei %1 bricht vor ihrem Ende ab, wie wenn eine Aufzeichnung beim "
        "Schreiben unterbrochen wird.",
        "%1 dosyasının %2. satırı sonuna varmadan kesiliyor; bir ölçüm kaydı yazılırken yarıda "
        "kaldığında olduğu gibi."),
    ROW(TXT_OPEN_TOO_MANY_ROWS,
        "The file %1 holds more samples than a recording can (%3); line %2 is one too many.",
        "Die Datei %1 enthält mehr Messwerte, als eine Aufzeichnung fassen kann (%3); Zeile %2 "
        "ist eine zu viel.",
        "%1 dosyasında bir ölçüm kaydının alabileceğinden fazla örnek var (%3); %2. satır "
        "fazladan."),
    ROW(TXT_OPEN_SAMPLES_BEFORE, "The %1 samples before it can be shown.",
        "Die %1 Messwerte davor können angezeigt werden.",
        "Ondan önceki %1 örnek gösterilebilir."),
    ROW(TXT_OPEN_SAMPLES_BEFORE_ONE, "The %1 sample before it can be shown.",
        "Der %1 Messwert davor kann angezeigt werden.", "Ondan önceki %1 örnek gösterilebilir."),
    ROW(TXT_STATS_HEADER, "Channel\tSamples\tMinimum\tMaximum\tMean\tStandard deviation",
        "Kanal\tAnzahl\tMinimum\tMaximum\tMittelwert\tStandardabweichung",
        "Kanal\tÖrnek sayısı\tEn düşük\tEn yüksek\tOrtalama\tStandart sapma"),
    ROW(TXT_STATS_DURATION, "Duration (s)", "Dauer (s)", "Süre (sn)"),
    ROW(TXT_STATS_NOT_COVERED, "Seconds not covered", "Sekunden ohne Messwerte",
        "Örneksiz saniye"),
    ROW(TXT_READOUT_SAMPLE, "Sample %1", "Messwert %1", "Örnek %1"),
    ROW(TXT_ACC_READOUT, "Sample %1, %2: %3.", "Messwert %1, %2: %3.", "Örnek %1, %2: %3."),
    ROW(TXT_STATS_SAMPLES, "%1 (%2 to %3)", "%1 (%2 bis %3)", "%1 (%2 ile %3 arası)"),
    ROW(TXT_ACC_STATS, "Statistics of the chosen samples", "Statistik der gewählten Messwerte",
        "Seçilen örneklerin istatistikleri"),
    ROW(TXT_BTN_OPEN, "OPEN", "Öffnen", "Dosya aç"),
    ROW(TXT_TIP_OPEN, "open a recording", "Aufzeichnung öffnen", "ölçüm kaydı aç"),
    ROW(TXT_ACC_OPEN, "Open a recording", "Aufzeichnung öffnen", "Ölçüm kaydı aç"),
    ROW(TXT_OPEN_DIALOG_TITLE, "Open a recording", "Aufzeichnung öffnen", "Ölçüm kaydını aç"),
    ROW(TXT_OPEN_FILTER, "csv files (*.csv)", "CSV-Dateien (*.csv)", "CSV dosyaları (*.csv)"),
    ROW(TXT_OPEN_ALL_FILES, "All files (*)", "Alle Dateien (*)", "Tüm dosyalar (*)"),
    ROW(TXT_OPEN_NO_SAMPLES, "The file %1 holds no samples; there is nothing to show.",
        "Die Datei %1 enthält keine Messwerte; es gibt nichts anzuzeigen.",
        "%1 dosyasında hiç örnek yok; gösterilecek bir şey yok."),
    ROW(TXT_VIEWER_TITLE, "%1 – %2", "%1 – %2", "%1 – %2"),
    ROW(TXT_VIEWER_FILE, "File", "Datei", "Dosya"),
    ROW(TXT_VIEWER_FOLDER, "Folder", "Ordner", "Klasör"),
    ROW(TXT_VIEWER_SAMPLES, "Samples", "Messwerte", "Örnek sayısı"),
    ROW(TXT_VIEWER_FIRST, "First sample", "Erster Messwert", "İlk örnek"),
    ROW(TXT_VIEWER_LAST, "Last sample", "Letzter Messwert", "Son örnek"),
    ROW(TXT_VIEWER_PARTLY, "Line %1 and the lines after it could not be read.",
        "Zeile %1 und die Zeilen danach konnten nicht gelesen werden.",
        "%1. satır ve sonraki satırlar okunamadı."),
};

#undef ROW

// A row added or removed without a matching TextId change stops the build here.
static_assert(sizeof(table) / sizeof(table[0]) == TXT_COUNT, "one row per text identifier");

// Walks the rows from i upward at compile time and yields false at the first row whose id is not
// its index. With two rows swapped, the check fails at the first of them.
constexpr bool rowsInOrder(std::size_t i = 0)
{
    return i == TXT_COUNT || (table[i].id == static_cast<TextId>(i) && rowsInOrder(i + 1));
}
// Together with the count check this guarantees table[id] is the row for id, for every id below
// TXT_COUNT.
static_assert(rowsInOrder(), "the rows follow the order of TextId");

} // namespace

QString text(TextId id, Edition edition)
{
    // Plain indexing relies on the two assertions above; id must be below TXT_COUNT.
    const Row& row = table[id];
    const char* chosen = row.english;
    // A null translation keeps the English text, so TXT_MAIN_TITLE in German gives the English
    // row's text.
    if (edition == Edition::German && row.german)
        chosen = row.german;
    else if (edition == Edition::Turkish && row.turkish)
        chosen = row.turkish;
    // Rows are UTF-8, so the characters beyond ASCII in the German and Turkish texts decode
    // correctly.
    return QString::fromUtf8(chosen);
}

QString text(TextId id)
{
    // The build's own edition, for callers that do not choose one.
    return text(id, builtEdition());
}

QString countedText(TextId many, TextId one, int count, Edition edition)
{
    // Only a count of exactly 1 takes the singular row; 0, 2 and negative counts all take many, as
    // in "%1 frames" for 0.
    return text(count == 1 ? one : many, edition);
}

QStringList textList(TextId id, Edition edition)
{
    // A text without a tab gives a one-element list. TXT_STATS_HEADER gives six names, read by
    // position in the stretch table.
    return text(id, edition).split(QLatin1Char('\t'));
}

QStringList textList(TextId id)
{
    // The list in the build's own edition.
    return textList(id, builtEdition());
}

const char* textIdName(TextId id)
{
    // The identifier's own spelling from the ROW macro, the same in every edition.
    return table[id].name;
}

} // namespace lang
