// Checks every EPUB named on the command line in one run of the checker and
// fails when any of them draws a message (fatal, error or warning).
import com.adobe.epubcheck.api.EpubCheck;
import com.adobe.epubcheck.util.DefaultReportImpl;
import java.io.File;

public class EpubCheckAll {
  public static void main(String[] paths) {
    int failed = 0;
    for (String path : paths) {
      DefaultReportImpl report = new DefaultReportImpl(path);
      new EpubCheck(new File(path), report).validate();
      int messages = report.getFatalErrorCount() + report.getErrorCount() + report.getWarningCount();
      if (messages > 0) {
        failed++;
        System.out.println(path + ": " + messages + " messages");
      }
    }
    System.exit(failed == 0 ? 0 : 1);
  }
}
