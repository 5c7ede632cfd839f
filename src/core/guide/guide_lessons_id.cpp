// The guide's lessons in Indonesian.

#include "core/guide/guide_lessons.hpp"

namespace vorin {

// Holds the guide's text in Indonesian, one raw string per lesson, as views of literals that live
// as long as the program. Each opens with a "# " title line and a blank line before the prose, the
// shape split_lesson in guide_project.cpp takes apart into a scene title and a body. The array has
// kGuideLessonCount slots: a surplus lesson fails to compile, but a missing one quietly leaves an
// empty view at the end. Quotes and line breaks stand as typed, yet a closing parenthesis directly
// followed by a double quote would end a lesson early.
const std::string_view kGuideLessonsId[kGuideLessonCount] = {
    R"(# Mulai di sini

Selamat datang di Vorin. Buku kecil ini adalah panduan yang boleh kamu baca, ubah, bahkan hapus: ini proyek biasa, terpisah dari proyekmu sendiri.

Jendela ini adalah mejamu. Di kiri ada daftar isi, yaitu binder, berisi bab dan adeganmu. Di tengah ada halaman yang sedang kamu tulis, dan di kanan inspektur menampilkan apa yang menjadi milik adegan yang terbuka: sinopsis, status, dan catatannya. Kedua panel samping bisa dilipat saat kamu hanya ingin melihat teks.

Kamu tidak perlu menyimpan. Setiap kata ditulis ke disk sesaat setelah kamu mengetiknya, dan baris status di bawah halaman menulis "Tersimpan" begitu selesai. Ctrl+S langsung menyimpan kalau kamu suka kebiasaan itu.

Ejaan, tata bahasa, dan tesaurus bisa bekerja tanpa koneksi. Semuanya datang sebagai paket bahasa yang dipasang sekali dari pengaturan, dan boleh juga tidak dipasang sama sekali.

Kalau ingin membaca panduan ini lagi, ia ada di Bantuan, di samping daftar pintasan. Kalau ada yang tidak beres, di Bantuan juga ada cara melaporkan masalah kepada kami, dengan tangkapan layar bila itu membantu. Silakan lanjut ke adegan berikutnya kapan pun kamu siap.
)",
    R"(# Bab dan adegan

Buku di Vorin terdiri dari bab dan adegan. Bab adalah folder di binder dan adegan adalah dokumen di dalamnya; folder boleh bersarang sedalam yang dibutuhkan ceritamu.

Tekan Ctrl+N untuk menambah adegan baru setelah adegan yang sedang terbuka, atau Ctrl+Shift+N untuk menambah folder. Beri judul saat itu juga, atau nanti dengan F2. Seret adegan di binder untuk memindahkannya, atau pakai Alt+Atas dan Alt+Bawah untuk menggesernya satu tempat. Jatuhkan di atas folder untuk memasukkannya.

Setiap adegan adalah berkas teks biasa di folder proyek, dinamai menurut judulnya, dan setiap folder adalah folder sungguhan. Mengganti judul adegan juga mengganti nama berkasnya, jadi yang kamu lihat di binder sama dengan yang ada di disk.

Menekan Delete tidak menghancurkan apa pun: adegan pindah ke tempat sampah di bagian bawah binder, tempat kamu bisa membukanya, membacanya, dan mengembalikannya. Baru saat tempat sampah dikosongkan adegan itu hilang, dan Vorin bertanya dulu.

Kamu boleh menulis seluruh buku dalam satu adegan panjang kalau itu cocok. Memecahnya bisa menunggu sampai kamu ingin menata ulang.
)",
    R"(# Tebal, miring, dan judul

Vorin menjaga format tetap sederhana supaya teksmu tetap terbaca di mana saja. Tekan Ctrl+B untuk huruf tebal dan Ctrl+I untuk huruf miring; tekan lagi untuk melepasnya.

Saat kamu memilih beberapa kata, gelembung kecil muncul di atasnya dengan pilihan yang sama dan beberapa lagi: judul, kutipan, komentar. Pakai dengan tetikus, atau abaikan dan terus mengetik.

Di balik layar, format disimpan sebagai Markdown, tanda-tanda sederhana yang sudah dikenal banyak penulis: dua bintang mengapit kata tebal, satu bintang untuk miring, dan tanda pagar di awal baris judul. Editor menyembunyikan sebagian besar tanda itu saat kamu menulis dan menampilkannya lagi saat kursor berada di dekatnya, jadi kamu tahu persis apa yang ada.

Karena tandanya teks biasa, editor lain mana pun bisa membuka adeganmu dan tidak ada yang terkunci dalam format kami. Saat buku dikompilasi, tanda-tanda itu menjadi tebal, miring, dan judul sungguhan.

Kalau kamu hanya butuh kata-kata polos, itu sama sekali tidak apa-apa. Format akan ada di sana saat sebuah kata butuh tekanan.
)",
    R"(# Bukumu dalam bentuk kartu

Kadang kamu ingin melihat bentuk buku, bukan kalimat-kalimatnya. Pilih sebuah bab dan buka papan gabus: setiap adegan menjadi kartu indeks dengan judul dan sinopsisnya, dan kartu bisa diseret untuk mengubah urutan.

Outliner menampilkan adegan yang sama sebagai baris tabel, dengan jumlah kata, status, dan kolom apa pun yang kamu tambahkan. Tempat yang baik untuk melihat adegan mana yang masih draf dan mana yang sudah selesai.

Setiap adegan bisa diberi status, misalnya "Akan dikerjakan", "Draf pertama", atau "Selesai", dan label berwarna yang tampil sebagai tanda kecil di binder. Sinopsis adalah satu atau dua kalimat tentang apa yang terjadi; tulis di inspektur, dan kartu serta outliner menampilkannya.

Tidak ada yang berupa salinan terpisah di kartu. Pindahkan kartu dan adegannya ikut pindah di binder; ubah sinopsis dan sinopsis itu sama di mana-mana.

Banyak penulis tidak pernah memakai kartu, dan yang lain merencanakan seluruh buku di atasnya sebelum menulis satu baris pun. Cobalah saat kamu merasa tersesat di tengah cerita, tidak perlu sebelumnya.
)",
    R"(# Tokoh, tempat, dan benda

Codex adalah tempat menyimpan bahan ceritamu: tokoh, tempat, benda, kelompok, apa saja yang perlu diingat. Setiap entri punya nama, nama lain yang dipakainya, deskripsi, dan kolom apa pun yang kamu suka.

Begitu sebuah entri ada, Vorin mengenali namanya di adegan-adeganmu dan menandainya dengan lembut di teks. Arahkan penunjuk ke nama yang ditandai untuk melihat entrinya, atau buka di samping halaman. Inspektur menampilkan entri yang disebut sebuah adegan, dan setiap entri menampilkan adegan tempat ia muncul.

Untuk membuat entri, pilih sebuah nama di teks lalu tambahkan ke Codex, atau buat langsung dari Codex. Kalau kamu belum punya nama, pembuat nama menyarankan nama menurut bahasa dan zaman, dan kamu bisa menyimpan daftar pendek nama yang kamu sukai.

Untuk kisah keluarga, pohon keluarga menggambar orang tua, anak, dan pernikahan dari entri-entri itu, dan papan pin membiarkanmu menata tokoh dan tempat sebagai kartu dengan garis di antaranya.

Cerita dengan tiga tokoh mungkin tidak pernah butuh semua ini. Codex ada untuk hari ketika kamu lupa warna mata seseorang.
)",
    R"(# Catatan di margin

Tidak setiap kata di halaman adalah bagian dari cerita. Vorin memberimu tiga jenis catatan yang tidak mengganggu teks.

Komentar adalah catatan untuk dirimu sendiri yang melekat pada beberapa kata: "periksa tanggal ini", "terlalu lambat". Pilih kata-katanya lalu tambahkan komentar; ia tampil di margin dan tidak pernah muncul di buku jadi.

Catatan kaki adalah bagian dari buku itu sendiri. Letakkan kursor, tambahkan catatan kaki, lalu tulis; saat dikompilasi, ia diberi nomor dan ditempatkan sesuai format, di kaki halaman atau di akhir bab.

Saran adalah perubahan yang belum kamu yakini. Tandai sebuah bagian sebagai saran sisipan atau hapusan dan putuskan nanti: terima dan ia menjadi bagian teks, tolak dan teks kembali seperti semula. Saran disimpan sebagai tanda biasa di berkas, jadi editor atau teman juga bisa memberi saran.

Kalau kamu menulis terus tanpa menoleh ke belakang, margin boleh tetap kosong. Catatan ada di sini untuk saat kamu mulai merevisi.
)",
    R"(# Draf tidak akan hilang

Vorin menyimpan riwayat proyekmu, supaya tidak ada tulisanmu yang benar-benar hilang. Selama kamu bekerja, ia membuat titik simpan sendiri, diam-diam, sesekali dan setiap kali kamu meninggalkan jendela.

Kamu juga bisa membuat snapshot sendiri kapan saja, dengan nama seperti "Sebelum potongan besar". Snapshot mudah ditemukan lagi di daftar riwayat, di antara titik-titik simpan.

Buka riwayat untuk melihat setiap versi sebuah adegan. Pilih satu dan Vorin menampilkannya di samping teks sekarang, dengan bagian yang ditambah dan yang dihapus diberi warna. Kalau versi lama lebih kamu sukai, pulihkan; teks sekarang disimpan dulu sebagai versi, jadi pemulihan pun bisa dibatalkan.

Riwayat tinggal di dalam folder proyek, jadi ia ikut bersama bukumu saat disalin atau dicadangkan. Ia memakai berkas biasa seperti bagian proyek yang lain dan tidak butuh koneksi.

Kamu tidak perlu memikirkan versi saat menulis. Riwayat bekerja sendiri, dan ia akan ada di sana saat kamu menyesali sebuah potongan.
)",
    R"(# Merencanakan cerita

Sebagian penulis merencanakan, sebagian menemukan cerita sambil berjalan, dan kebanyakan melakukan keduanya sedikit-sedikit. Vorin punya alat perencanaan yang tidak pernah menghalangi penulisan.

Kisi plot menjajarkan bab-babmu sebagai kolom dan alur-alurmu sebagai baris. Alur adalah satu benang cerita: kisah cinta, misteri, kejatuhan seorang tokoh. Letakkan kartu di tempat sebuah benang bergerak maju dalam suatu bab, dan kamu langsung melihat di mana sebuah benang terlalu lama hilang.

Beat adalah titik balik cerita, seperti peristiwa pemicu atau titik tengah. Pilih lembar beat, dan Vorin menunjukkan di mana setiap beat jatuh sepanjang bukumu, dan adegan mana yang memikulnya.

Kalau kamu ingin dibantu, rencana terpandu mengajukan beberapa pertanyaan tentang ceritamu dan menyarankan susunan bab dan beat sebagai titik awal. Setiap bagiannya bisa kamu ubah sesudahnya.

Semua ini tidak wajib untuk menulis novel. Kembalilah ke perencanaan saat cerita tumbuh terlalu besar untuk diingat sekaligus.
)",
    R"(# Fokus dan target

Menulis paling lancar tanpa gangguan. Tekan F11 untuk mode fokus: binder dan inspektur menghilang, bilah judul memudar, dan hanya teksmu yang tersisa di layar. Gerakkan tetikus untuk memunculkan kontrol lagi, atau tekan F11 sekali lagi untuk keluar.

Baris status di bawah halaman menghitung kata dan karakter adegan, dan pilihanmu bila ada. Ia juga menghitung kata sesi ini, yaitu sejak proyek dibuka.

Kamu bisa menetapkan target di pengaturan: panjang seluruh buku, jumlah kata per sesi, dan tenggat bila ada. Vorin lalu menunjukkan sejauh mana kamu sudah melangkah, dan halaman statistik menggambar kemajuanmu hari demi hari, sehingga kamu bisa melihat minggu-minggu saat buku bergerak.

Target hanya untukmu. Tidak terjadi apa-apa kalau kamu meleset; tidak ada alarm dan tidak ada pengingat, hanya hitungan yang tenang.

Kalau menghitung kata menghilangkan kegembiraan menulis, biarkan target kosong. Target bisa menunggu sampai sebuah tenggat membuatnya berguna.
)",
    R"(# Riset di samping bukumu

Sebuah novel sering butuh lebih dari kata-katanya sendiri: foto sebuah kota, peta lama, artikel, catatanmu sendiri. Folder riset menyimpan semua itu di dalam proyek, di samping buku.

Tambahkan berkas dengan mengimpornya atau menjatuhkannya ke daftar riset. Gambar, dokumen PDF, dan berkas teks terbuka langsung di Vorin, di samping adegan yang sedang kamu tulis, jadi kamu bisa melihat foto sambil menggambarkannya. Setiap berkas boleh sampai 100 MB.

Catatan riset adalah dokumen pendekmu sendiri yang bukan bagian dari buku: garis waktu sebuah perang, daftar nama jalan. Tulis seperti adegan; catatan itu tidak pernah ikut dikompilasi ke dalam buku.

Klip web menyimpan halaman dari internet sebagai catatan, dengan teks, gambar, dan alamat asalnya, sehingga kamu tetap bisa membacanya walau halamannya hilang. Klip punya batas ukurannya sendiri, dan Vorin memberi tahu dengan jelas bila sebuah halaman terlalu besar untuk disimpan.

Cerita yang berlatar di jalanmu sendiri mungkin tidak butuh riset sama sekali. Folder ini akan menunggu saat sebuah cerita membawamu ke tempat baru.
)",
    R"(# Membagikan bukumu

Cepat atau lambat kamu ingin memberikan bukumu kepada seseorang: teman, editor, penerbit, pembaca. Kompilasi mengubah adegan-adegan proyekmu menjadi satu berkas jadi.

Buka tampilan kompilasi dan pilih format. Dokumen Word (DOCX) adalah yang paling sering diminta editor dan agen. EPUB adalah format buku elektronik. PDF memberi buku yang tertata dalam halaman, siap dicetak atau dikirim. Markdown biasa dan halaman web juga tersedia.

Kamu memilih bab mana yang ikut, bagaimana judul bab ditulis, huruf apa yang dipakai teks, dan apakah komentar serta saran ditinggalkan. Vorin mengingat pilihanmu untuk lain kali, jadi mengompilasi lagi setelah satu putaran perubahan hanya butuh sebentar.

Kompilasi tidak pernah mengubah proyekmu. Ia membaca adegan apa adanya dan menulis berkas baru di tempat yang kamu pilih; kamu boleh mengompilasi sesering yang kamu mau.

Kamu tidak butuh semua ini sampai buku siap meninggalkan mejamu. Teruslah menulis; kompilasi akan ada di sini saat halaman terakhir selesai.
)",
    R"(# File-mu tetap milikmu

Proyek Vorin adalah folder biasa. Setiap adegan adalah berkas teks, setiap bab folder sungguhan, dan pengaturan proyek sebuah berkas teks kecil di bagian atas. Kamu bisa membuka folder itu di pengelola berkas mana pun, membaca adeganmu di editor mana pun, dan menyalin seluruh buku ke diska lepas.

Ini juga berarti proyek bisa disimpan di folder yang dibagikan alat sinkronisasi ke beberapa komputermu. Vorin menyadari saat berkas berubah di disk selagi ia terbuka, dan mengambil teks barunya.

Kalau kamu mengubah adegan yang sama di dua komputer sebelum keduanya tersinkron, alat sinkronisasi bisa meninggalkan dua salinan. Vorin menemukan salinan seperti itu dan menampilkan kedua versi berdampingan, sehingga kamu bisa menyimpan yang satu, yang lain, atau keduanya sebagai adegan terpisah. Tidak ada yang dibuang tanpa bertanya.

Tidak perlu akun, dan tidak ada apa pun tentang bukumu yang dikirim ke mana-mana. Vorin hanya memakai internet saat kamu memintanya, untuk klip web, paket bahasa, atau laporan masalah.

Kalau kamu menulis di satu komputer saja, tidak ada yang perlu diatur di sini. Senang rasanya tahu bahwa bukumu tidak akan pernah terkunci.
)",
    R"(# Cerita dalam waktu

Cerita terjadi dalam waktu, dan menjaga urutan peristiwa tetap benar itu sulit dalam buku yang panjang. Linimasa menata peristiwa ceritamu di sepanjang garis, menurut waktu cerita, bukan menurut urutan kamu menceritakannya.

Sebuah peristiwa bisa berupa adegan atau sesuatu yang terjadi di luar halaman: kelahiran, pertempuran, surat yang dikirim. Beri tanggal, atau hanya tahun, atau rentang dari satu tanggal ke tanggal lain, dan Vorin menempatkannya di garis. Tautkan peristiwa ke entri Codex yang terlibat, dan linimasa bisa menampilkan kisah satu tokoh saja.

Tidak setiap dunia memakai kalender kita. Pilih kalender lain, atau gambarkan kalendermu sendiri dengan bulan dan tahunnya, dan tanggal ditulis serta dihitung menurut cara duniamu menghitung.

Tokoh dengan tanggal lahir dan tanggal wafat menampilkan rentang hidupnya sebagai batang, sehingga kamu bisa melihat siapa yang hidup kapan, dan berapa umur setiap orang pada setiap peristiwa.

Banyak cerita tidak pernah butuh linimasa. Saat kamu mendapati dirimu menghitung tahun dengan jari, ia ada di sini.
)",
};

}  // namespace vorin
