#include "shell/window_background.hpp"

#include "core/app/app_identity.hpp"

namespace vorin {

void apply_window_background(Shell& shell) {
  const GdkRGBA colour{kWindowBackground.r / 255.0, kWindowBackground.g / 255.0, kWindowBackground.b / 255.0,
                       kWindowBackground.a / 255.0};
  if (shell.view != nullptr) webkit_web_view_set_background_color(shell.view, &colour);
  if (shell.window != nullptr) {
    static GtkCssProvider* provider = nullptr;
    if (provider == nullptr) {
      provider = gtk_css_provider_new();
      gchar* css = g_strdup_printf("window.vorin-main { background-color: rgba(%d, %d, %d, %.3f); }",
                                   kWindowBackground.r, kWindowBackground.g, kWindowBackground.b,
                                   kWindowBackground.a / 255.0);
      gtk_css_provider_load_from_data(provider, css, -1, nullptr);
      g_free(css);
      gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(shell.window)), "vorin-main");
  }
}

}  // namespace vorin
